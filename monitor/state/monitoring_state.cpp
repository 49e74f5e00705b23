/*
 * Starts the monitoring with its flags off and no half-ring pair loaded.
 */
#include "monitor/state/monitoring_state.h"

#include <cstdlib>
#include <ctime>

int num_filter = 0;
float max_correl[4];
float max_correl_M1[4];
int flag_embole = 0;
int flag_monitoring = 0;
int trend_flag = 0;
int flag_event = 0;
int flag_alarm = 0;
int num_current_buffer = -1;
int real_time_start = 0;

int getTimeExam() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H%M%S", &local);
  // The number drops leading zeros: 09:05:07 gives "090507", then 90507.
  return int(std::atol(text));
}
