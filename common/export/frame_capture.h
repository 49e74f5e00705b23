// The frames of a video export: the screen rectangle grabbed into a
// shared-memory image and written as "/tmp/file%04d". Each program sets the
// rectangle for its own window layout, rows from the window's top as every
// capture of the window takes them (common/display/window_capture.h).
#pragma once
#include <cstddef>

#include "platform/gui/pt_types.h"

// 0 spectrum-only frames, 1 full-screen frames; kept between exports.
extern int mode_size_video;
// The grabbed rectangle (left, top, right, bottom).
extern PhRect_t raw_canvas_mpeg;
extern PhImage_t* ImgMPEG;
extern size_t size_ImgMPEG;

// The frame image; false (with "Error PgShmemCreate ...") when no memory.
bool initBuffImgMPEG();
void destroyBuffImgMPEG();
// Grabs the rectangle into the image.
void saveImageMPEG();
// Grabs and writes frame k; -1 (with "error generate PPM file k!!...") when
// it cannot be written.
int saveFilePPM(int k);
