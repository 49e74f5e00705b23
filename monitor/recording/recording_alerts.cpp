#include "monitor/recording/recording_alerts.h"

#include <cstdio>

#include "monitor/seams/recording_alert_seams.h"

void recordingAlert(const char* title, const char* text, const char* button) {
  std::printf("%s: %s\n", title, text);
  std::fflush(stdout);
  showModalAlert(title, text, button);
}
