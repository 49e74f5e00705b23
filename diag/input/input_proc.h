// The GUI thread's input procedure: each live or replayed column's indices,
// page start, damage and boost timer.
#pragma once
#include <cstddef>

// The GUI thread's input procedure: a column index, or -10 (end of playback).
int input_proc(void* data, int rcvid, void* message, size_t size);
