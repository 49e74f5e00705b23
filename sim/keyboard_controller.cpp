/*
 * Emulates the keyboard's serial ports with pseudo-terminals. The constructor claims the device
 * root, opens the ports and starts a thread; readLoop polls the master sides and passes each byte
 * to take, which updates the history and state under m_ and wakes waiters. The destructor stops
 * the thread before it closes any descriptor. A pid file in the device root tells other processes
 * that the ports are taken.
 */
#include "sim/keyboard_controller.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/devroot.h"

namespace sim {

namespace {

std::string ownerFile() { return platform::devicePath("/dev/.keyboard-controller.pid"); }

// True when the ports of the device root are served by another live process.
bool servedElsewhere() {
  std::ifstream in(ownerFile());
  long pid = 0;
  // A missing file, one without a valid number, or one naming this process counts as not served.
  if (!(in >> pid) || pid <= 0 || pid == getpid()) return false;
  // Signal 0 only tests whether the process exists. ESRCH means it is gone; another error, such as
  // a lack of permission, still means it lives.
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  std::error_code ec;
  // exists follows the link, so one left pointing to a vanished terminal does not count as served.
  return std::filesystem::exists(platform::devicePath("/dev/ser1"), ec);
}

}  // namespace

KeyboardController::KeyboardController() : t0_(std::chrono::steady_clock::now()), log_("keyboard") {
  if (servedElsewhere()) return;
  // "/dev" only, never the root: a program started late by a test that has
  // ended (and removed its root) must not bring the root back.
  ::mkdir(platform::devicePath("/dev").c_str(), 0755);
  for (const char* name : {"ser1", "ser2"}) {
    Port p;
    p.name = name;
    if (openPort(p)) ports_.push_back(p);
  }
  // Without a port or the wake pipe no reader starts; the destructor still closes the ports opened
  // so far.
  if (ports_.empty() || pipe(wakePipe_) != 0) return;
  {
    std::ofstream out(ownerFile(), std::ios::trunc);
    out << getpid() << "\n";
  }
  serving_ = true;
  // Started last, because the thread reads ports_ and wakePipe_ without a lock; neither may change
  // until it is joined.
  reader_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "sim-keyboard");
    readLoop();
  });
}

KeyboardController::~KeyboardController() {
  if (reader_.joinable()) {
    // The value is of no account: readLoop returns on any event on the pipe.
    char c = 'q';
    (void)!::write(wakePipe_[1], &c, 1);
    reader_.join();
  }
  for (auto& p : ports_) {
    std::error_code ec;
    // Leave the links only when they are still ours.
    if (std::filesystem::read_symlink(p.link, ec) == std::filesystem::path(ptsname(p.master)))
      std::filesystem::remove(p.link, ec);
    close(p.slave);
    close(p.master);
  }
  // Only the controller that wrote the pid file removes it, so one that stood back leaves the
  // owner's claim alone.
  if (serving_) {
    std::error_code ec;
    std::filesystem::remove(ownerFile(), ec);
  }
  for (int fd : wakePipe_)
    if (fd >= 0) close(fd);
}

// On failure it closes the descriptors it opened, so the caller can simply drop the Port.
bool KeyboardController::openPort(Port& p) {
  p.master = posix_openpt(O_RDWR | O_NOCTTY);
  if (p.master < 0) return false;
  if (grantpt(p.master) != 0 || unlockpt(p.master) != 0) {
    close(p.master);
    return false;
  }
  const char* slaveName = ptsname(p.master);
  p.slave = open(slaveName, O_RDWR | O_NOCTTY);
  if (p.slave < 0) {
    close(p.master);
    return false;
  }
  // Raw line: command bytes such as 17 and 19 must pass untouched.
  termios t{};
  tcgetattr(p.slave, &t);
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL;
  cfsetispeed(&t, B4800);
  cfsetospeed(&t, B4800);
  tcsetattr(p.slave, TCSANOW, &t);
  p.link = platform::devicePath("/dev/" + p.name);
  std::error_code ec;
  // create_symlink fails on an existing name, so an old link goes first. The error of this call
  // does not count: the next one resets ec.
  std::filesystem::remove(p.link, ec);
  std::filesystem::create_symlink(slaveName, p.link, ec);
  if (ec) {
    std::fprintf(stderr, "keyboard controller: cannot link %s: %s\n", p.link.c_str(), ec.message().c_str());
    close(p.slave);
    close(p.master);
    return false;
  }
  return true;
}

void KeyboardController::readLoop() {
  std::vector<pollfd> fds;
  for (const auto& p : ports_) fds.push_back({p.master, POLLIN, 0});
  // The first entries match ports_ index for index; the wake pipe must stay last for fds.back()
  // below.
  fds.push_back({wakePipe_[0], POLLIN, 0});
  for (;;) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the ports, so bytes still waiting at shutdown are left unread.
    if (fds.back().revents) return;
    for (size_t i = 0; i < ports_.size(); ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      uint8_t buf[256];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      // A failed read gives a negative n and the loop does not run.
      for (ssize_t k = 0; k < n; ++k) take(ports_[i].name, buf[k]);
    }
  }
}

void KeyboardController::take(const std::string& port, uint8_t b) {
  auto t = static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0_).count());
  std::string meaning;
  {
    std::lock_guard<std::mutex> lock(m_);
    bytes_.push_back({t, port, b});
    if (b == 16 || b == 17) {
      state_.alarm = b == 17;
      meaning = state_.alarm ? "alarm on" : "alarm off";
    } else if (b >= 32 && b <= 48) {
      // Bytes 32 to 48 carry levels 0 to 16: 40 sets volume 8.
      state_.volume = b - 32;
      meaning = "volume " + std::to_string(state_.volume);
    } else if (b == 80) {
      ++state_.resets;
      meaning = "reset";
    } else if (b == 81) {
      ++state_.autoDetects;
      meaning = "auto-detect";
    } else {
      ++state_.unknown;
      meaning = "unknown";
    }
  }
  log_.add(LogEntry{t, "byte", b, port == "ser1" ? 1u : 2u, 0, 0, port + " " + meaning});
  cv_.notify_all();
}

std::vector<KeyboardByte> KeyboardController::bytes() const {
  std::lock_guard<std::mutex> lock(m_);
  return bytes_;
}

KeyboardState KeyboardController::state() const {
  std::lock_guard<std::mutex> lock(m_);
  return state_;
}

bool KeyboardController::waitForBytes(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(m_);
  // n counts all bytes since the start, not since this call, so the wait ends at once when enough
  // are already there.
  return cv_.wait_for(lock, timeout, [&] { return bytes_.size() >= n; });
}

}  // namespace sim
