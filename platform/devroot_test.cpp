#include "platform/devroot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(DeviceRoot, MapsAbsolutePathsUnderTheRoot) {
  setenv("TCD_ROOT", "/tmp/root-a/", 1);
  struct Case { const char* in; const char* out; } cases[] = {
      {"/home/config/patient.cfg", "/tmp/root-a/home/config/patient.cfg"},
      {"/dev/ser1", "/tmp/root-a/dev/ser1"},
      {"relative/file", "relative/file"},
      {"/tmp/root-a/home/x", "/tmp/root-a/home/x"},      // already mapped
      {"/tmp/root-ab/home/x", "/tmp/root-a/tmp/root-ab/home/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::devicePath(c.in), c.out) << c.in;
  unsetenv("TCD_ROOT");
}

// A root named relative to the working folder is taken from that folder at
// start: a later change of working folder keeps it; an absolute root stays.
TEST(DeviceRoot, ARelativeRootIsAnchoredWhereTheProgramStarts) {
  const std::filesystem::path kept = std::filesystem::current_path();
  char tmpl[] = "/tmp/devroot_test_XXXXXX";
  const std::string start = mkdtemp(tmpl);
  std::filesystem::current_path(start);
  setenv("TCD_ROOT", "./roots/../device-root/", 1);
  platform::anchorDeviceRoot();
  std::filesystem::current_path("/");
  EXPECT_STREQ(std::getenv("TCD_ROOT"), (start + "/device-root").c_str());
  EXPECT_EQ(platform::devicePath("/home/config/patient.cfg"), start + "/device-root/home/config/patient.cfg");
  setenv("TCD_ROOT", "/tmp/root-b", 1);
  platform::anchorDeviceRoot();
  EXPECT_STREQ(std::getenv("TCD_ROOT"), "/tmp/root-b");
  unsetenv("TCD_ROOT");
  std::filesystem::current_path(kept);
  std::filesystem::remove_all(start);
}

}  // namespace
