/*
 * Prints the alert to standard output first, then raises it as a modal dialog.
 */
#include "monitor/recording/recording_alerts.h"

#include <cstdio>

#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_dialogs.h"

void recordingAlert(const char* title, const char* text, const char* button) {
  std::printf("%s: %s\n", title, text);
  // Redirected output is buffered: without the flush, the line could stay unseen while the dialog
  // waits.
  std::fflush(stdout);
  const char* buttons[] = {button};
  PtAlert(ApWidget("monitoring"), nullptr, title, nullptr, text, "helv14", 1, buttons, nullptr, 1, 1, Pt_MODAL);
}
