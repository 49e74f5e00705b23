/*
 * Asks for the process lock on the device root and turns the outcome into a decision to start or
 * to end. A held lock starts silently, and an unavailable one starts with a line on the console.
 * The two other outcomes tell the user in a modal alert and return true.
 */
#include "monitor/startup/single_monitoring.h"

#include <cstdio>

#include "common/report/message_alert.h"
#include "platform/devroot.h"
#include "platform/files/process_lock.h"
#include "platform/gui/photon.h"

bool refuseSecondMonitoring() {
  const platform::ProcessLockOutcome lock = platform::holdProcessLock(platform::deviceRoot(), kMonitoringLock);
  switch (lock.state) {
    case platform::ProcessLock::Held:
      return false;
    case platform::ProcessLock::Unavailable:
      std::printf("%s: %s; a second monitoring could not be told from this one\n", lock.where.c_str(),
                  lock.why.c_str());
      return false;
    case platform::ProcessLock::Unusable:
      // A lock that cannot be trusted would let a second monitoring spoil
      // this one's files unseen: the start is refused with the reason.
      std::printf("the lock %s cannot be taken: this tcdmonitor ends\n", kMonitoringLock);
      // The alert waits for the user, so the console line is flushed first and does not sit in the
      // buffer meanwhile.
      std::fflush(stdout);
      messageAlert(nullptr, "PtLabelMsgMonitoringLockTitle", "PtLabelMsgMonitoringLock", "PtButtonOK", Pt_MODAL,
                   "\"" + lock.where + "\": " + lock.why + ".");
      return true;
    case platform::ProcessLock::HeldElsewhere:
      // The other cases return, so only this one reaches the messages below the switch.
      break;
  }
  std::printf("another tcdmonitor runs on this device root: this one ends\n");
  std::printf("%s\n", messageText("PtLabelMsgMonitoringRunning").c_str());
  std::fflush(stdout);
  messageAlert(nullptr, "PtLabelMsgMonitoringRunningTitle", "PtLabelMsgMonitoringRunning", "PtButtonOK", Pt_MODAL);
  return true;
}
