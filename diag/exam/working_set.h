// Where the vessel files of the examination in use live. A live examination
// keeps them in "/home/RestoreExam" beside the restore copy; an archive under
// review gets a folder of its own, so an interrupted live examination stays
// intact for "Restore last exam".
#pragma once
#include <string>

constexpr const char* DIR_RESTORE_EXAM = "/home/RestoreExam";
constexpr const char* DIR_REVIEW_EXAM = "/home/ReviewExam";
constexpr const char* FILE_RESTORE_EXAM = "/home/RestoreExam/restoreExam.safe";

// The working-set folder (device spelling), DIR_RESTORE_EXAM by default.
const std::string& workingSetDir();
void setWorkingSetDir(const std::string& dir);

// "file_vaisseau%d" of a vessel index.
std::string vesselFileName(int index);
// Device path (mapped into the device root) of a vessel file of the working set.
std::string vesselFilePath(const std::string& file_name);

// Renames the vessel file of index i to that of index j in the working set;
// a missing file (vessel never acquired) is no error.
void renameFileVaisseau(int i, int j);
