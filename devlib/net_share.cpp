/*
 * Connects the archive share of CurrentHostname in stages, each entered only when the one before
 * it allows: ping the host, make the mount point answer, then test the export folder under it. The
 * outcome leaves as a NetShareResult and in pathNetArchiveGlobal. Waits run the window loop by
 * hand, since the ping's end callback and its time limit are delivered there. A result of -2 from
 * acessTimeOut means the access hung and is answered with killDriverNet; other nonzero results
 * mean the path is not reachable, at least not yet.
 */
#include "devlib/net_share.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>

#include <cerrno>
#include <cstdio>
#include <string>

#include "devlib/archive_paths.h"
#include "devlib/media_drivers.h"
#include "devlib/media_timing.h"
#include "devlib/timed_access.h"
#include "platform/devroot.h"
#include "platform/gui/photon.h"
#include "platform/kernel/thread.h"
#include "platform/media/media_hang.h"
#include "platform/proc/pt_spawn.h"

namespace {

// The wait dialog shown over blocked windows for the length of one wait.
class WaitDialog {
 public:
  // With a null module the windows are still blocked but no dialog appears, and widget() returns
  // null. The flush sends the drawing out before the caller starts to wait.
  explicit WaitDialog(const char* module) {
    blocked_ = PtBlockAllWindows(nullptr, Ph_CURSOR_WAIT, Pg_BLACK);
    dialog_ = module ? ApCreateModule(module, nullptr, nullptr) : nullptr;
    PtFlush();
  }
  // Being a destructor, this unblocks the windows on every return path of the functions that wait.
  ~WaitDialog() {
    if (dialog_) PtDestroyWidget(dialog_);
    PtUnblockWindows(blocked_);
  }
  WaitDialog(const WaitDialog&) = delete;
  WaitDialog& operator=(const WaitDialog&) = delete;
  PtWidget_t* widget() const { return dialog_; }

 private:
  PtBlockedList_t* blocked_ = nullptr;
  PtWidget_t* dialog_ = nullptr;
};

// The ping gives up by itself after 3 s; one that never ends is cut off at
// the bound of a network access and the host counts as down.
constexpr std::chrono::milliseconds kPingBound{5000};

// Lives on the stack of checkHostConnection and is written by both callbacks, so that function
// must not return while the ping can still report. The initial status 1 counts as a host that is
// down.
struct PingRun {
  bool ended = false;
  int status = 1;
  bool overdue = false;  // the bound passed while the ping ran
};

void pingEnded(void* data, int status) {
  auto* run = static_cast<PingRun*>(data);
  std::puts(status == 0 ? "*** Host is responding ***" : "*** Host is down ***");
  run->status = status;
  run->ended = true;
}

// Only records the expiry; the kill is left to the waiting loop, which holds the pid.
void pingOverdue(RtTimer_t*, void* data) { static_cast<PingRun*>(data)->overdue = true; }

// The ping's bound, kept by a one-shot timer of the window loop that the
// wait runs: on the clock of the program's other timers, the one a test
// holds still until its stand-in has answered, however loaded the machine.
// Where no timer can be made, the real clock keeps it.
class PingBound {
 public:
  // The 5000 ms bound becomes 5 s and 0 ns. The interval stays zero from the value initialisation,
  // so the timer fires once.
  explicit PingBound(PingRun* run)
      : timer_(RtTimerCreate(CLOCK_MONOTONIC, -1, pingOverdue, run)),
        deadline_(std::chrono::steady_clock::now() + kPingBound) {
    if (!timer_) return;
    RtTimerValue_t value{};
    value.it_value.tv_sec = long(kPingBound.count() / 1000);
    value.it_value.tv_nsec = long(kPingBound.count() % 1000) * 1'000'000;
    RtTimerSetTime(timer_, 0, &value, nullptr);
  }
  // The bound is declared after the PingRun it points to and so is destroyed first; the timer
  // cannot fire into a dead record.
  ~PingBound() {
    if (timer_) RtTimerDelete(timer_);
  }
  PingBound(const PingBound&) = delete;
  PingBound& operator=(const PingBound&) = delete;
  bool passed(const PingRun& run) const {
    return timer_ ? run.overdue : std::chrono::steady_clock::now() >= deadline_;
  }

 private:
  RtTimer_t* timer_;
  std::chrono::steady_clock::time_point deadline_;
};

// Four 32-bit numbers take at most 11 characters each, so with three dots and the terminator 48 of
// the 64 bytes are used.
std::string addressOf(const NetConnection* r) {
  char address[64];
  std::snprintf(address, sizeof address, "%d.%d.%d.%d", r->IP_num1, r->IP_num2, r->IP_num3, r->IP_num4);
  return address;
}

// Depth-first search through the dialog's children; a null widget gives null, so callers without a
// dialog need no check of their own.
PtWidget_t* findProgressBar(PtWidget_t* w) {
  for (PtWidget_t* c = w ? PtWidgetChildFront(w) : nullptr; c; c = PtWidgetBrotherBehind(c)) {
    if (PtWidgetIsClass(c, PtProgress)) return c;
    if (PtWidget_t* inner = findProgressBar(c)) return inner;
  }
  return nullptr;
}

void stopShareDriver() { platform::system("slay -f -s QUIT fs-cifs"); }

}  // namespace

int checkHostConnection(const NetConnection* record, const char* waitDialog) {
  WaitDialog wait(waitDialog);
  const std::string address = addressOf(record);
  std::printf("IP_adress = %s\n", address.c_str());
  PingRun run;
  const char* args[] = {"/usr/bin/ping", "-o", "-w3", address.c_str(), nullptr};
  const int pid = PtSpawn(args[0], args, nullptr, nullptr, pingEnded, &run, nullptr);
  // No child exists here, so pingEnded will not be called and returning at once leaves no pointer
  // to `run` behind.
  if (pid < 0) {
    std::puts("*** Host is down ***");
    return 1;
  }
  const PingBound bound(&run);
  bool cut_off = false;
  // A ping cut off is still waited for: its end callback holds `run`.
  while (!run.ended) {
    // cut_off keeps the kill and its message to a single time while the loop goes on until
    // pingEnded reports the end.
    if (!cut_off && bound.passed(run)) {
      std::printf("Error Timeout ping %s\n", address.c_str());
      kill(pid, SIGKILL);
      cut_off = true;
    }
    PtBkgdHandlerProcess();
    delay(1);
  }
  return cut_off ? 1 : run.status;
}

int launch_fscifs(const NetConnection* record, const char* waitDialog) {
  WaitDialog wait(waitDialog);
  char share[1500];
  std::snprintf(share, sizeof share, "//%s:%s:/%s", record->hostname, addressOf(record).c_str(), record->Path_win);
  stopShareDriver();
  // The password stays off the console.
  std::printf("fs-cifs -a %s %s %s %s\n", share, pathname_netarchive, record->login, "********");
  const char* args[] = {"fs-cifs", "-a", share, pathname_netarchive, record->login, record->passwd, nullptr};
  // The driver's own start is not checked: success is judged solely by whether the mount point
  // becomes accessible below.
  PtSpawn(args[0], args, nullptr, nullptr, nullptr, nullptr, nullptr);

  // Each round pauses 10 ms, so 100 rounds make one second: connect_time 60 gives 6000 rounds. The
  // time spent in the access tests comes on top.
  const int rounds = connect_time * 100;
  PtWidget_t* bar = findProgressBar(wait.widget());
  if (bar) {
    std::puts("wgt_current OK ");
    PtSetResource(bar, Pt_ARG_GAUGE_MAXIMUM, rounds, 0);
  }
  int r = acessTimeOut(pathname_netarchive);
  mediaDelay(10);
  int i = 0;
  while (r != 0 && i < rounds) {
    PtBkgdHandlerProcess();
    if (bar) PtSetResource(bar, Pt_ARG_GAUGE_VALUE, i, 0);
    r = acessTimeOut(pathname_netarchive);
    // A hang ends the wait at once, because each further round could block for the full access
    // bound again.
    if (r == -2) {
      std::puts("erreur majeur: slay fs-cifs");
      killDriverNet();
      return -1;
    }
    mediaDelay(10);
    ++i;
  }
  std::printf("i = %d\n", i);
  // The last round pauses after its test, so this catches a share that appeared during that pause.
  // With connect_time 0 it is the second and final test.
  r = acessTimeOut(pathname_netarchive);
  if (r == 0) {
    std::puts("connection successful !");
    return 0;
  }
  if (r == -2) {
    std::puts("erreur majeur: slay fs-cifs");
    killDriverNet();
  } else {
    std::printf("unable to access %s\n", pathname_netarchive);
  }
  std::puts("error connection...");
  return -1;
}

int init_network(const NetConnection* record, const char* waitDialog) {
  // A link left by an earlier qnet connection must go first, since symlink() fails when the name
  // already exists.
  if (testSymLink(pathname_netarchive) == 0) {
    std::puts("unlink /reseau");
    if (unlink(platform::devicePath(pathname_netarchive).c_str()) != 0) {
      std::perror("error unlink");
      return -1;
    }
  }
  if (record->flag_net != 1) return launch_fscifs(record, waitDialog);
  if (platform::mediaAccess(record->Path_ondix, X_OK) != 0) {
    std::printf("error qnet: can't access %s\n", record->Path_ondix);
    return -1;
  }
  std::printf("OK to read archives sur %s !!\n", record->hostname);
  const std::string target = platform::devicePath(record->Path_ondix);
  if (symlink(target.c_str(), platform::devicePath(pathname_netarchive).c_str()) != 0) {
    std::perror("error link");
    return -1;
  }
  return 0;
}

int setConnectionNet(const char* waitDialog) {
  if (checkHostConnection(&CurrentHostname, waitDialog) != 0) {
    std::puts("--> slay fs-cifs");
    stopShareDriver();
    return NET_HOST_DOWN;
  }
  // A mount point that already answers is kept and no driver is started. After a hang the driver
  // is killed before a new connection is tried.
  int r = acessTimeOut(pathname_netarchive);
  if (r == -2) killDriverNet();
  if (r != 0) {
    std::puts("no access pathname_netarchive, triing  to connect network...");
    if (init_network(&CurrentHostname, waitDialog) != 0) return NET_CONNECT_FAILED;
  }
  setPathNetArchiveWin(CurrentHostname.Path_Relative_Win);
  std::printf("lcfifs: pathNetArchiveGlobal=%s|%s|\n", pathNetArchiveGlobal, CurrentHostname.Path_Relative_Win);
  r = acessTimeOut(pathNetArchiveGlobal);
  if (r == 0) return NET_CONNECTED;
  if (r == -2) {
    // The share hangs on the export folder: it is gone for this export.
    killDriverNet();
    return NET_CONNECT_FAILED;
  }
  std::perror("error pathname:");
  // The share itself works, so the mount point becomes the export folder. Clearing the relative
  // path keeps the record in step with the folder in use.
  std::snprintf(pathNetArchiveGlobal, sizeof pathNetArchiveGlobal, "%.1023s", pathname_netarchive);
  CurrentHostname.Path_Relative_Win[0] = '\0';
  return NET_NO_EXPORT_FOLDER;
}
