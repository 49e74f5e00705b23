#include "monitor/startup/single_monitoring.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/report/message_alert.h"
#include "platform/devroot.h"
#include "platform/files/process_lock.h"
#include "platform/gui/photon.h"

bool refuseSecondMonitoring() {
  switch (platform::holdProcessLock(platform::devicePath(kMonitoringLock))) {
    case platform::ProcessLock::Held:
      return false;
    case platform::ProcessLock::Unavailable:
      std::printf("%s: %s; a second monitoring could not be told from this one\n", kMonitoringLock,
                  std::strerror(errno));
      return false;
    case platform::ProcessLock::HeldElsewhere:
      break;
  }
  std::printf("another tcdmonitor runs on this device root: this one ends\n");
  std::printf("%s\n", messageText("PtLabelMsgMonitoringRunning").c_str());
  std::fflush(stdout);
  messageAlert(nullptr, "PtLabelMsgMonitoringRunningTitle", "PtLabelMsgMonitoringRunning", "PtButtonOK", Pt_MODAL);
  return true;
}
