// A fresh device root for one home test.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devroot.h"

class HomeRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test that starts over calls SetUp again: the root it had goes first.
    dropRoot();
    char tmpl[] = "/tmp/tcd_home_test_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("TCD_ROOT", root_.c_str(), 1);
    for (const char* d : {"/tmp", "/home/config", "/home/ArchiveExam", "/home/listConfig", "/home/listTestsPhysio"})
      std::filesystem::create_directories(dev(d));
  }
  void TearDown() override {
    dropRoot();
    unsetenv("TCD_ROOT");
  }
  void dropRoot() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    root_.clear();
  }
  static std::string dev(const std::string& path) { return platform::devicePath(path); }
  static void writeFile(const std::string& devPath, const std::string& bytes) {
    std::ofstream(dev(devPath), std::ios::binary) << bytes;
  }
  static std::string readFile(const std::string& devPath) {
    std::ifstream in(dev(devPath), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The lines of a text, a last one without its newline included.
  static std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // A test configuration: kind byte, three zero bytes, 50-byte program name.
  static std::string testConfig(uint8_t kind, const std::string& program) {
    std::string s(4, '\0');
    s[0] = char(kind);
    std::string name = program;
    name.resize(50, '\0');
    return s + name;
  }

  std::string root_;
};
