// The frames of a video export: the screen rectangle grabbed every 8
// replayed columns into a shared-memory image and written as
// "/tmp/file%04d"; a capture that cannot go on ends the video, not the
// program.
#pragma once
#include "platform/gui/pt_types.h"

// 0 spectrum-only frames, 1 full-screen frames; kept between exports.
extern int mode_size_video;
// The grabbed rectangle: (0, 20)-(1021, 452) or (0, 20)-(1021, 728).
extern PhRect_t raw_canvas_mpeg;
extern PhImage_t* ImgMPEG;
extern size_t size_ImgMPEG;

// Sets the rectangle for a frame size (mode_size_video).
void setVideoFrameSize(int fullScreen);
// The frame image; false (with "Error PgShmemCreate ...") when no memory.
bool initBuffImgMPEG();
void destroyBuffImgMPEG();
// Grabs the rectangle into the image.
void saveImageMPEG();
// Grabs and writes frame k; -1 when it cannot be written.
int saveFilePPM(int k);
// A capture that failed: the replay stops, the frames go, the video ends
// with an alert and the program runs on.
void endVideoOnCaptureError();
// After the replay of a video: pads the frames, encodes them and opens the
// export dialog for the video (defined with the video export).
void activateGenerationVideo();
