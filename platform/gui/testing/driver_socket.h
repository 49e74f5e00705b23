// Test helper: a program's test-driver socket ("TCD_DRIVER=socket:<path>"),
// one command a line and one reply line, for tests that act between the
// program's steps (copy a file it just wrote, kill it at a given point).
#pragma once
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace guitest {

using namespace std::chrono_literals;

// Connects to a program's driver socket, waiting up to `wait` for it to
// listen; replies then time out after reply_seconds. -1 when it never listened.
inline int connectDriverSocket(const std::string& path, std::chrono::milliseconds wait, int reply_seconds) {
  const auto end = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < end) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      timeval tv{reply_seconds, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      return fd;
    }
    close(fd);
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

// One program's driver socket: one command a line, one reply line. The
// first command waits up to `wait` for the program to listen; no reply may
// take longer than reply_seconds (the longest wait a command asks for).
class DriverSocket {
 public:
  explicit DriverSocket(std::string path, std::chrono::milliseconds wait = 20s, int reply_seconds = 90)
      : path_(std::move(path)), wait_(wait), reply_seconds_(reply_seconds) {}
  ~DriverSocket() { disconnect(); }
  DriverSocket(const DriverSocket&) = delete;
  DriverSocket& operator=(const DriverSocket&) = delete;

  // The reply ("ok ..." or "error ...").
  std::string operator()(const std::string& command) {
    if (fd_ < 0) fd_ = connectDriverSocket(path_, wait_, reply_seconds_);
    if (fd_ < 0) return "error no driver at " + path_;
    const std::string line = command + "\n";
    if (write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "error write";
    std::string reply;
    char c;
    while (read(fd_, &c, 1) == 1 && c != '\n') reply += c;
    return reply;
  }
  void disconnect() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  std::string path_;
  std::chrono::milliseconds wait_;
  int reply_seconds_;
  int fd_ = -1;
};

}  // namespace guitest
