// Names of saved examinations and the remembered save kind.
#pragma once
#include <ctime>
#include <string>

// The kind the save dialog offers first (2 examination, 3 snapshot, 4 full),
// kept in "/home/config/fileInit.cfg".
extern int mode_save_exam;
// The remembered kind (2 when the key is missing); -1 when the file cannot
// be opened.
int readModeSaveExamInFile();
void writeModeSaveExamInFile(int mode);

// The name of a kind at a time: "exam%y%m%d_%H%M%S", "event..." or
// "fdiag..." (local time); "none" for any other kind.
std::string nameExamAt(int kind, std::time_t when);
// A new name for the kind from the clock. A clock set back could give the
// name of an examination already in pathname_exam (or, for the full kind,
// its rep_<name> folder): the stamp then moves on one second at a time until
// the name is free, so that no saved examination is overwritten; "" when
// none is free.
std::string getNameExam(int kind);
std::string getNameExamFrom(int kind, std::time_t start);

// A save killed before its file was complete leaves "<name>.tmp" in the
// archive folder, never read and never written again (the next save has a
// new name). True for such a file name.
bool isUnfinishedSaveFile(const std::string& file);
// Removes those files (regular files only) from the folder `dir`.
void removeUnfinishedSaveFiles(const std::string& dir);
