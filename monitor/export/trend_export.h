// Export kind 2: the four trend curves of the monitoring, one row a second.
#pragma once

// 0, or -1 when the file cannot be written.
int exportDataTrend(const char* path);
