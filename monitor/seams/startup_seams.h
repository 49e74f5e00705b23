// Start-up globals of tcdmonitor that the recording reads (see README.md in
// this folder). The monitoring spine defines them for real and removes them
// here; the archive directory and name are in archive_seams.h.
#pragma once
#include "monitor/seams/archive_seams.h"

extern int flag_restore;  // 1: started on the crash-restore archive
