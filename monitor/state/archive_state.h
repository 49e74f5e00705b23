// State of the archive being worked on that the preview, the trend zone and
// the snapshot's display read: its snapshot picture, the time it shows and
// whether a new name was chosen.
#pragma once
#include <cstdint>

struct PhImage_t;

extern int flag_new_name_dbase;     // a new name was chosen: the save updates the exam index
extern int current_time_monit;      // HHMMSS of a snapshot, or of the end of a recording
extern PhImage_t* ImgSnapshot;      // the current snapshot picture
extern uint32_t size_ImgSnapshot;
