// Which driver a program starts: its own TCD_DRIVER_<program> before the
// common TCD_DRIVER, which its children must not inherit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gui/gui_driver.h"

namespace {

namespace fs = std::filesystem;

TEST(DriverEnvironment, OwnDriverFirstAndTheCommonOneNotPassedOn) {
  const fs::path dir = fs::temp_directory_path() / ("tcd_driver_env_" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* program;  // argv[0]
    const char* own;      // TCD_DRIVER_tcdmonitor, or null
    const char* common;   // TCD_DRIVER, or null
    const char* listens;  // the socket started, or null for none
  } cases[] = {
      {"/home/tcdmonitor", "own1", "common1", "own1"},
      {"tcdmonitor", nullptr, "common2", "common2"},
      {"/home/tcddiag", "own3", nullptr, nullptr},  // another program's driver
      {"tcdmonitor", "", "common4", "common4"},     // an empty one counts as unset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + (c.own ? c.own : "-") + " " + (c.common ? c.common : "-"));
    const auto socket = [&](const char* name) { return "socket:" + (dir / name).string(); };
    if (c.own) setenv("TCD_DRIVER_tcdmonitor", c.own[0] ? socket(c.own).c_str() : "", 1);
    else unsetenv("TCD_DRIVER_tcdmonitor");
    if (c.common) setenv("TCD_DRIVER", socket(c.common).c_str(), 1);
    else unsetenv("TCD_DRIVER");

    EXPECT_EQ(td::startFromEnvironment(c.program), c.listens != nullptr);
    for (const char* name : {c.own, c.common}) {
      if (name && name[0]) {
        EXPECT_EQ(fs::exists(dir / name), c.listens && std::string(name) == c.listens) << name;
      }
    }
    EXPECT_EQ(std::getenv("TCD_DRIVER"), nullptr);
  }
  unsetenv("TCD_DRIVER_tcdmonitor");
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
