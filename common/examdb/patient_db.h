// The exam index: one B-tree file mapping each examination's file name to its
// patient card ("patient.db") and eight B-tree files mapping one field of the
// card to the file name, kept by hand record by record so that the archive
// browser can look examinations up by any of them. The index is opened for
// one save at a time (init ... closeDB) by the GUI thread only.
#pragma once
#include <db.h>

struct FichePatient;

// Stored sizes of the keys and data.
constexpr unsigned EXAM_FILE_SIZE = 20;  // fileExam
constexpr unsigned NAME_KEY_SIZE = 30;
constexpr unsigned PROTOCOL_KEY_SIZE = 50;
constexpr unsigned ID_KEY_SIZE = 20;

// The nine handles, open between init and closeDB (null when closed or when
// their file could not be opened).
extern DB* dbp_patient;
extern DB* dbp_lastname;
extern DB* dbp_firstname;
extern DB* dbp_username;
extern DB* dbp_dateExam;
extern DB* dbp_birthDate;
extern DB* dbp_typeExam;
extern DB* dbp_protocolName;
extern DB* dbp_IDnumber;

// Opens (creating them when needed) the nine files in a device folder
// ("/home/config"). Failures are reported and the next file is tried;
// 0 when every file opened, else -1.
int init(const char* directory);
// Indexes one examination; 0, or the first failure (nothing is touched when
// the examination is already indexed or its card cannot be stored).
int add_patient2(const FichePatient* patient);
// True when the open index lists the examination file name.
bool isExamListed(const char* fileExam);
// Removes every entry of one examination file name; 0, or -1 at the first
// failure.
int deleteDB_Exam(const char* fileExam);
// Closes the nine files; 0, or the last failing close's result.
int closeDB();

// Orderings given to the library.
int compare_dateExam(DB* dbp, const DBT* a, const DBT* b);
int compare_typeExam(DB* dbp, const DBT* a, const DBT* b);
int compare_PatientName(DB* dbp, const DBT* a, const DBT* b);
int compare_PatientNameUser(DB* dbp, const DBT* a, const DBT* b);
