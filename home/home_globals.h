// The home program's state shared by its start-up, main window and child
// launching.
#pragma once
#include <atomic>

#include "common/records/fiche_patient.h"
#include "common/startup/language.h"

struct PtBlockedList_t;

// 1 when the board could not be attached: nothing can be examined.
extern std::atomic<int> modeReadOnly;
// Product label of the main window.
extern char name_doppler[21];
// The special exploration protocol's name (section "Mode Explorer").
extern char name_proto_explorer[401];
// Card written as the current patient when the main window opens.
extern FichePatient DefaultPatient;
// The GUI channel (attached to the loop) and the command channel.
extern int chid;
extern int chid_command;
// 1 diagnostic, 2 monitoring, 10 physiological tests; 0 on a fresh device.
extern int mode_ondix;
// 0-based current entry of the current mode's list.
extern int num_proto_current;
// The archive folder the children use by default.
extern char pathname_exam[101];
// Windows blocked while a child runs.
extern PtBlockedList_t* list_blocked;

constexpr int MODE_DIAGNOSTIC = 1;
constexpr int MODE_MONITORING = 2;
constexpr int MODE_TESTS_PHYSIO = 10;
