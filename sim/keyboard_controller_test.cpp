// The simulated front keyboard of a program started late, after the test
// that started it ended and removed its device root: the root stays gone.
#include "sim/keyboard_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

TEST(KeyboardControllerRoot, StartedAfterItsRootWentItLeavesNoRoot) {
  const char* given = std::getenv("TCD_ROOT");
  const std::optional<std::string> before = given ? std::optional<std::string>(given) : std::nullopt;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tcd-keyboard-gone-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  setenv("TCD_ROOT", root.c_str(), 1);
  { sim::KeyboardController keyboard; }
  EXPECT_FALSE(std::filesystem::exists(root));
  std::filesystem::remove_all(root);
  if (before)
    setenv("TCD_ROOT", before->c_str(), 1);
  else
    unsetenv("TCD_ROOT");
}

}  // namespace
