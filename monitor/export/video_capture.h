// The frames of a video export: the screen rectangle grabbed every 8
// replayed columns into a shared-memory image and written as
// "/tmp/file%04d"; a capture that cannot go on ends the video, not the
// program.
#pragma once
#include "common/export/frame_capture.h"
#include "platform/gui/pt_types.h"

// Sets the rectangle for a frame size (mode_size_video): the window's rows
// 0-432 (the spectra) or 0-708 (the whole working area).
void setVideoFrameSize(int fullScreen);
// A capture that failed: the replay stops, the frames go, the video ends
// with an alert and the program runs on.
void endVideoOnCaptureError();
// After the replay of a video: pads the frames, encodes them and opens the
// export dialog for the video (defined with the video export).
void activateGenerationVideo();
// The replay tells the video export of a failed capture and of its end
// (set at start-up; setting it again changes nothing).
void registerVideoReplayFollower();
