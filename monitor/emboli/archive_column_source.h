// The stored recording of the reviewed archive as the off-line emboli run
// reads it: its half-ring files two at a time and its last ring in time
// order, loaded as raw spectra into the ordered rings.
#pragma once
#include "monitor/emboli/offline_detection.h"

OfflineColumnSource& offlineColumnSource();
