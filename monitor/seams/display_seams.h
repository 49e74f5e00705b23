// What the display reads of the video export (see README.md in this folder).
#pragma once
#include "monitor/window/window_widgets.h"  // ptLabelIndice, ptLabelIndiceN
#include "platform/gui/pt_widget.h"

extern int mode_create_video;     // 1 while a video is being made

