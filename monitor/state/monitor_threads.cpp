/*
 * Starts the writer's hand-over with no half ring waiting.
 */
#include "monitor/state/monitor_threads.h"

std::mutex mutex_write;
std::condition_variable cond_write;
int write_off = 0;
