// The stored recording an off-line re-detection reads: the recording work
// supplies the loader of its half-ring files and ordered ring and removes
// this seam.
#pragma once
#include "monitor/emboli/offline_detection.h"

OfflineColumnSource& offlineColumnSource();
