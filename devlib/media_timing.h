// The bounds and polls of the media operations (time-outs, watchdog and
// spooler polls, connection rounds) in milliseconds as the device uses them,
// scaled by one factor that tests may shorten.
#pragma once
#include <cstdint>

// Factor applied to every media wait (1 on the device).
void setMediaTimeScale(double scale);
double mediaTimeScale();

// A bound of `ms` as kernel time-out nanoseconds, scaled.
uint64_t mediaBoundNs(int ms);
// Sleeps `ms`, scaled.
void mediaDelay(int ms);
