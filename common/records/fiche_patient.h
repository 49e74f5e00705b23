// The current patient and current user records. They cross programs through
// "/home/config/patient.cfg" and section "User" of "/home/config/fileInit.cfg"
// (home also keeps one section per user in "/home/config/user.cfg"), and are
// stored byte for byte inside archives and the exam index, so their stored
// layout is a file format: see encodeFichePatient / encodeFicheUser.
//
// Character fields are filled like strncpy: zero-padded, and a value that
// fills the whole field has no terminating zero. Read them bounded
// (records::fieldLength).
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>

// 552 bytes stored.
struct FichePatient {
  char fileExam[20];         // examination file name; key of the exam index
  char Name[30];             // last name
  char FirstName[30];
  char userName[30];         // operator who made the examination
  uint32_t dateExam;         // YYYYMMDD as a decimal number
  char ReferedBy[50];        // referring physician
  uint8_t BirthDay;          // 1-31
  uint8_t BirthMonth;        // 1-12
  uint32_t BirthYear;        // four digits
  uint8_t sexe;              // 0 male, 1 female
  char AddressLG1[50];
  char AddressLG2[50];
  char AddressLG3[50];
  char AccessionNumber[50];
  char StudyDesc[50];
  char IDnumber[20];
  char protocolName[50];     // protocol or monitoring configuration used
  uint32_t typeExam;         // 2 monitoring, 3 snapshot archive, 20 imported recording, ...
  char labelRemark[50];
};

// 325 bytes stored.
struct FicheUser {
  char NameSection[15];      // this user's section in the user list
  char Name[30];
  char FirstName[30];
  char AddressL1[50];
  char AddressL2[50];
  char AddressL3[50];
  char AddressL4[50];
  char AddressL5[50];
};

constexpr size_t kFichePatientSize = 552;
constexpr size_t kFicheUserSize = 325;

// Field by field, little-endian, padding bytes written as zero.
void encodeFichePatient(const FichePatient& p, uint8_t out[kFichePatientSize]);
// False (with a console message) when `size` is not the stored size.
bool decodeFichePatient(const uint8_t* in, size_t size, FichePatient& p);
void encodeFicheUser(const FicheUser& u, uint8_t out[kFicheUserSize]);
bool decodeFicheUser(const uint8_t* in, size_t size, FicheUser& u);

extern FichePatient CurrentPatient;
extern FicheUser CurrentUser;

// Free-text values go to the configuration files between two '*', so that
// blanks at either end and empty values survive. Both take buffers of at
// least 400 bytes; a longer source is cut.
constexpr size_t kWrapBufferSize = 400;
char* getLimitedString(char* dst, const char* src);
char* getUnlimitedString(char* dst, const char* src);

// Section "patient" of "/home/config/patient.cfg" into CurrentPatient; 0, or
// -1 when the file does not open (record unchanged) or when the last or the
// first name is empty (record cleared but for the names as read).
int readFichePatient();
// Writes the card keys of `p` into section "patient", creating the file.
void writeFichePatient(const FichePatient* p);
// Section "User" of "/home/config/fileInit.cfg" into CurrentUser; 0, or -1
// ("Open fileInit.cfg for read Error!!!!") when the file does not open.
int readUserInFileInit();
// Writes `u` into section "User"; the other sections stay as they are.
void writeUserInFileInit(const FicheUser* u);
// On the configuration file the caller has opened (home: the user list):
// writes `u` into the section named by its NameSection; the last write's result.
int writeUserSection(const FicheUser* u);
// Reads a section of the open file into a record allocated with calloc (the
// caller frees it with free); nullptr when the section has no "Name" key.
FicheUser* readUserSection(const char* section);

void getSeparateDateExam(const FichePatient* p, uint8_t* day, uint8_t* month, uint32_t* year);
int getBirthDate(int day, int month, int year);
// Age in whole years today (UTC); getAgePatientAt takes "today" as given.
int getAgePatient(int day, int month, int year);
int getAgePatientAt(int day, int month, int year, std::time_t now);
