#include "monitor/state/monitoring_state.h"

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
