// A fresh device root for one test: TCD_ROOT points at a new temporary folder
// that is removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/devroot.h"

class DiagRootTest : public ::testing::Test {
 protected:
  // A derived SetUp calls this first, and its TearDown calls the base one last, while the folder
  // still exists.
  void SetUp() override {
    char tmpl[] = "/tmp/tcddiag_test_XXXXXX";
    // mkdtemp writes the chosen name over the X's, so tmpl has to be a writable array.
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    std::filesystem::create_directories(dev("/home/RestoreExam"));
    std::filesystem::create_directories(dev("/home/config"));
    std::filesystem::create_directories(dev("/home/ArchiveExam"));
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw and the test result stands.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  static std::string dev(const std::string& path) { return platform::devicePath(path); }
  // Parent folders are not created: the caller makes them first.
  static void writeFile(const std::string& device_path, const std::string& bytes) {
    std::ofstream out(dev(device_path), std::ios::binary);
    out << bytes;
  }
  // A missing file reads as an empty string; use exists() to tell the two apart.
  static std::string readFile(const std::string& device_path) {
    std::ifstream in(dev(device_path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static bool exists(const std::string& device_path) {
    return std::filesystem::exists(dev(device_path));
  }

  std::string root_;
};
