// Test helper: one program's driver socket (TCD_DRIVER_<program>=socket:...),
// one command a line, one reply line.
#pragma once
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "diag/tests/tcddiag_process.h"

namespace home_test {

class Driver {
 public:
  explicit Driver(std::filesystem::path socket) : path_(std::move(socket)) {}
  ~Driver() { disconnect(); }

  // The reply ("ok ..." or "error ..."); the first command waits for the
  // program to listen.
  std::string operator()(const std::string& command) {
    if (fd_ < 0 && !connect()) return "error no driver at " + path_.string();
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
  bool connect() {
    // No reply takes longer than the longest wait a command asks for.
    fd_ = tcddiag_process::connectDriverSocket(path_, std::chrono::seconds(20), 90);
    return fd_ >= 0;
  }

  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace home_test
