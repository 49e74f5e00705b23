/*
 * Defines the shared program state; the name arrays leave one byte for the NUL.
 */
#include "diag/state/diag_globals.h"

int mode_archive = 0;
int flag_archive = 0;
char name_proto[51];
char name_archive[21];
char pathname_exam[101] = "/home/ArchiveExam";
std::atomic<int> fftStarted{0};
int state_instrument = 0;
std::atomic<int> modeReadOnly{0};
int speedDopp = 1;
ParamSpectre CurrentParamSpectre;
