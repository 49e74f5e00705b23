/*
 * Defines the channel and connection ids, -1 until set up.
 */
#include "diag/state/channel_state.h"

int chid = -1, chid_command = -1;
int coid = -1, coid_command = -1;
int pulse = 0;
struct sigevent sigev;
