#include "platform/devroot.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
