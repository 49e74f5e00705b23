// A fresh device root with the media stand-ins installed under their
// device paths, short media bounds, and helpers to declare device nodes,
// folders, hangs and the stand-ins' settings. At the end every hang is let
// go, the abandoned workers are waited for and waiting stand-ins are ended.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devlib/media_timing.h"
#include "devlib/timed_access.h"
#include "platform/devroot.h"
#include "platform/media/media_hang.h"

class MediaRootTest : public ::testing::Test {
 public:
  // Bounds of 5 s and 10 s become 1 s and 2 s; polls shrink alike.
  static constexpr double kScale = 0.2;

  void SetUp() override {
    char tmpl[] = "/tmp/tcd_media_test_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    for (const char* d : {"/tmp", "/home/config", "/dev", "/var/media", "/usr/bin", "/usr/sbin", "/bin", "/fs"})
      std::filesystem::create_directories(dev(d));
    for (const char* p : {"/usr/bin/ping", "/usr/bin/fs-cifs", "/bin/slay", "/usr/sbin/spooler",
                          "/home/statusPrint", "/bin/kill_drivers_usb", "/bin/script_usb"})
      std::filesystem::create_symlink(TCD_BINARY_DIR "/bin/media_standin", dev(p));
    setMediaTimeScale(kScale);
  }

  void TearDown() override {
    platform::releaseMediaHangs();
    waitFor([] { return mediaWorkersAlive() == 0; }, 20000);
    endWaitingStandins();
    setMediaTimeScale(1.0);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  static std::string dev(const std::string& path) { return platform::devicePath(path); }

  static void writeFile(const std::string& device_path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dev(device_path)).parent_path());
    std::ofstream(dev(device_path), std::ios::binary) << text;
  }
  static std::string readFile(const std::string& device_path) {
    std::ifstream in(dev(device_path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void makeFolder(const std::string& device_path) { std::filesystem::create_directories(dev(device_path)); }
  static bool exists(const std::string& device_path) {
    std::error_code ec;
    return std::filesystem::exists(dev(device_path), ec);
  }
  static bool isLink(const std::string& device_path) {
    std::error_code ec;
    return std::filesystem::is_symlink(dev(device_path), ec);
  }

  // The stand-ins' runs, in order: "<name>|<arguments...>" (time left out).
  static std::vector<std::string> standinRuns() {
    std::vector<std::string> runs;
    std::istringstream in(readFile("/tmp/media.log"));
    std::string line;
    while (std::getline(in, line)) {
      const size_t sp = line.find(' ');
      runs.push_back(sp == std::string::npos ? line : line.substr(sp + 1));
    }
    return runs;
  }
  static int countRuns(const std::string& prefix) {
    int n = 0;
    for (const auto& r : standinRuns()) n += r.rfind(prefix, 0) == 0;
    return n;
  }

  template <class F>
  static bool waitFor(F done, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Runs `fn` with the console captured; returns what it printed (stdout,
  // then stderr).
  template <class F>
  static std::string console(F fn) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    fn();
    std::fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();
    return out + ::testing::internal::GetCapturedStderr();
  }

  std::string root_;

 private:
  void endWaitingStandins() {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dev("/var/media"), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      if (it->path().extension() != ".pid") continue;
      std::ifstream in(it->path());
      pid_t pid = 0;
      if (!(in >> pid) || pid <= 0) continue;
      std::ifstream cmd("/proc/" + std::to_string(pid) + "/cmdline");
      std::string argv0;
      std::getline(cmd, argv0, '\0');
      if (std::filesystem::path(argv0).filename() == it->path().stem()) kill(pid, SIGKILL);
    }
  }
};
