/*
 * Starts the archive state with no snapshot picture and size 0.
 */
#include "monitor/state/archive_state.h"

int flag_new_name_dbase = 0;
int current_time_monit = 0;
PhImage_t* ImgSnapshot = nullptr;
uint32_t size_ImgSnapshot = 0;
