// State of tcddiag shared by its start-up, files and examination code.
#pragma once
#include <atomic>

#include "common/processing/param_spectre.h"

// Command line: 1 protocol, 2 examination archive.
extern int mode_archive;
// 0 live protocol, 1 archive without vessel files, 2 archive with vessel files.
extern int flag_archive;
extern char name_proto[51];
extern char name_archive[21];
extern char pathname_exam[101];  // archive directory, "/home/ArchiveExam" by default

// 1 while the board acquires.
extern std::atomic<int> fftStarted;
// 1 acquiring, 0 frozen or stored vessel shown, 2 archive vessel without spectrum.
extern int state_instrument;
// 1 when the board could not be attached: review only.
extern std::atomic<int> modeReadOnly;
// Columns per displayed pixel column.
extern int speedDopp;

// Display parameters of the live spectrum; a stored vessel carries its own copy.
extern ParamSpectre CurrentParamSpectre;
