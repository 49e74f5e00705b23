// The windows a question of the monitoring program blocked while it is open
// (list_blocked, shared with the settings dialogs).
#pragma once
#include "monitor/controls/monitor_dialogs.h"

// Unblocks what list_blocked holds and forgets it.
void unblockListBlocked();
