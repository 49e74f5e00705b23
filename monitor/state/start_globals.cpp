/*
 * Gives the process-wide settings their values from before start-up fills them.
 */
#include "monitor/state/start_globals.h"

// Room for 20 characters and the terminating zero.
char file_name[21] = "";
char pathname_exam[101] = "/home/ArchiveExam";
char file_name_monit[21] = "";
char file_name_snapshot[21] = "";
int buff_spectre_length = 12000;
int flag_window = 0;
const StructIndice* TabIndiceValide[25];
int flag_restore = 0;
FichePatient Keep_CurrentPatient;
int chid = -1;
int chid_command = -1;
int pulse = 0;
struct sigevent sigev;
const int mode_doppler = 1;
int flag_debug_DSP = 0;
