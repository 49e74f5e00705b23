// Export kind 1: the envelope curves of every gate in use (cm/s), the emboli
// curves and the analog inputs, one row per recorded column.
#pragma once
#include "common/export/export_velocity.h"

// 0, or -1 when the file cannot be written or the recording not read.
int exportDataBufferFullIO(const char* path);
