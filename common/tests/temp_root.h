// A fresh device root for one test (TCD_ROOT points at a new temporary folder,
// removed afterwards) and small file helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/devroot.h"

class TempRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test that starts over calls SetUp again: the root it had goes first.
    dropRoot();
    char tmpl[] = "/tmp/tcd_common_test_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    std::filesystem::create_directories(dev("/tmp"));
    std::filesystem::create_directories(dev("/home/config"));
  }
  void TearDown() override { dropRoot(); }
  void dropRoot() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    root_.clear();
  }
  static std::string dev(const std::string& path) { return platform::devicePath(path); }
  static void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Output of a shell command (stderr discarded unless redirected by it).
  static std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    if (status) *status = st;
    return out;
  }

  std::string root_;
};
