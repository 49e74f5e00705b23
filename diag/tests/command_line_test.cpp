#include <gtest/gtest.h>

#include <vector>

#include "diag/command_line.h"

namespace {

struct Case {
  std::vector<const char*> argv;
  bool ok;
  int mode;
  std::string name;
  const char* directory;  // nullptr: the default stays
  const char* message;
};

TEST(DiagCommandLine, Table) {
  const std::string long_name(60, 'p');
  const std::string long_dir(130, 'd');
  const std::string dir100(100, 'd');
  const Case cases[] = {
      {{"tcddiag"}, false, 0, "", nullptr, "missing arguments to launch tcddiag..."},
      {{"tcddiag", "1"}, false, 0, "", nullptr, "missing arguments to launch tcddiag..."},
      {{"tcddiag", "1", "Carotid"}, true, 1, "Carotid", nullptr, ""},
      {{"tcddiag", "1", "saveExam"}, true, 1, "saveExam", nullptr, ""},
      {{"tcddiag", "2", "exam240101_101010"}, true, 2, "exam240101_101010", nullptr, ""},
      {{"tcddiag", "2", "fdiag240101_1010101234", "/media/usb"}, true, 2, "fdiag240101_10101012", "/media/usb", ""},
      {{"tcddiag", "1", long_name.c_str()}, true, 1, std::string(50, 'p'), nullptr, ""},
      {{"tcddiag", "1", "P", long_dir.c_str()}, true, 1, "P", dir100.c_str(), ""},
      {{"tcddiag", "1", "P", nullptr}, true, 1, "P", nullptr, "argv[3] == NULL !!"},
      {{"tcddiag", "3", "x"}, false, 3, "", nullptr, "error reading mode_archive"},
      {{"tcddiag", "new", "x"}, false, 0, "", nullptr, "error reading mode_archive"},
      {{"tcddiag", "1", "P", "/dir", "extra"}, true, 1, "P", nullptr, ""},
  };
  for (const auto& c : cases) {
    auto cl = parseDiagCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    std::string what = std::to_string(c.argv.size()) + " args";
    EXPECT_EQ(cl.ok, c.ok) << what;
    EXPECT_EQ(cl.message, c.message) << what;
    if (!c.ok) continue;
    EXPECT_EQ(cl.mode, c.mode) << what;
    EXPECT_EQ(cl.name, c.name) << what;
    EXPECT_EQ(cl.has_directory, c.directory != nullptr) << what;
    if (c.directory) {
      EXPECT_EQ(cl.directory, c.directory) << what;
    }
  }
}

}  // namespace
