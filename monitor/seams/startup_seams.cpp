/*
 * Holds the crash-restore flag, which starts at 0, not restoring.
 */
#include "monitor/seams/startup_seams.h"

int flag_restore = 0;
