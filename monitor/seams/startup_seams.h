// Start-up globals of tcdmonitor that the recording reads (see README.md in
// this folder): the archive directory, the open archive's name, the restore
// flag. The monitoring spine defines them for real and removes them here.
#pragma once

extern char file_name[21];       // archive opened in modes 2 and 3
extern char pathname_exam[101];  // directory of the archives
extern int flag_restore;         // 1: started on the crash-restore archive
