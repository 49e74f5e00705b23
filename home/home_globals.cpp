/*
 * Defines the shared state with its starting values; modeReadOnly stays 1 until a board is
 * attached.
 */
#include "home/home_globals.h"

std::atomic<int> modeReadOnly{1};
char name_doppler[21] = "Ondix";
char name_proto_explorer[401] = "**** MODE_EXPLORER ****";
FichePatient DefaultPatient;
int chid = -1;
int chid_command = -1;
int mode_ondix = 0;
int num_proto_current = 0;
char pathname_exam[101] = "/home/ArchiveExam";
PtBlockedList_t* list_blocked = nullptr;
