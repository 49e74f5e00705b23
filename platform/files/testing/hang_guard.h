// Test helper: a bound on calls that must never block. Should the guarded
// scope last past its seconds, the test program ends at once with a message
// naming it, so a reader that waits on a FIFO fails the run instead of
// hanging it. One guard at a time; the earlier SIGALRM handler and alarm
// are put back when it goes.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace filetest {

class HangGuard {
 public:
  explicit HangGuard(const char* what, unsigned seconds = 30) {
    what_() = what;
    struct sigaction sa {};
    sa.sa_handler = &HangGuard::expired;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, &previous_);
    previousAlarm_ = alarm(seconds);
  }
  ~HangGuard() {
    alarm(0);
    sigaction(SIGALRM, &previous_, nullptr);
    if (previousAlarm_ != 0) alarm(previousAlarm_);
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  static const char*& what_() {
    static const char* what = "";
    return what;
  }
  static void expired(int) {
    static const char kHead[] = "\nHangGuard: still blocked in: ";
    (void)!write(2, kHead, sizeof kHead - 1);
    (void)!write(2, what_(), strlen(what_()));
    (void)!write(2, "\n", 1);
    _exit(70);
  }

  struct sigaction previous_ {};
  unsigned previousAlarm_ = 0;
};

}  // namespace filetest
