/*
 * Lets the save key's marker call go through with no effect.
 */
#include "monitor/seams/recording_control_seams.h"

void saveMarkerEvent() {}
