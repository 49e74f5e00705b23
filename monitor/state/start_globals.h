// Process-wide settings of tcdmonitor that the start-up fills: language,
// start mode and names, the archive directory, the GUI channel and pulse.
#pragma once
#include <csignal>
#include <cstdint>

#include "common/processing/index_catalogue.h"
#include "common/records/fiche_patient.h"
#include "common/startup/language.h"

extern char file_name[21];           // archive opened in modes 2 and 3
extern char pathname_exam[101];      // directory of the archives
extern char file_name_monit[21];     // name the monitoring was last saved under
extern char file_name_snapshot[21];  // name the snapshot was last saved under
extern int buff_spectre_length;      // 12000 columns
extern int flag_window;              // 1: a dialog suspends drawing of live data
// The catalogue rows the index combos offer, in list order; the rest null.
extern const StructIndice* TabIndiceValide[25];
extern int flag_restore;
extern FichePatient Keep_CurrentPatient;  // patient card as read, before today's date
extern int chid;                     // the GUI's channel: pulses to input_proc
extern int chid_command;             // second channel; nothing receives on it
extern int pulse;                    // the program's pulse
extern struct sigevent sigev;
extern const int mode_doppler;       // 1: the digital board, the only one
extern int flag_debug_DSP;           // 1: board debugging, no start watchdog
