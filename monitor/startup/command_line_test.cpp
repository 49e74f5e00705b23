/*
 * Checks the parser and the bounded copy by themselves, with no device root and no globals. The
 * table pairs argument lists with the expected command, including missing names, unknown modes and
 * one argument too many. The copy test uses one buffer for a long, a short and a null source.
 */
#include "monitor/startup/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CommandLine, Table) {
  struct Case {
    std::vector<const char*> args;  // after the program name
    StartKind kind;
    int mode;
    const char* name;
    const char* directory;  // null: none taken
  } cases[] = {
      {{}, StartKind::Default, 0, "", nullptr},
      {{"1", "Transcranial"}, StartKind::Preset, 1, "Transcranial", nullptr},
      {{"2", "monit260101_101010"}, StartKind::Archive, 2, "monit260101_101010", nullptr},
      {{"3", "event260101_101010", "/media/usb"}, StartKind::Archive, 3, "event260101_101010", "/media/usb"},
      {{"2", "a", "/dir", "extra"}, StartKind::Archive, 2, "a", nullptr},  // directory only with exactly 3
      {{"1"}, StartKind::MissingPreset, 1, "", nullptr},
      {{"2"}, StartKind::MissingArchive, 2, "", nullptr},
      {{"3"}, StartKind::MissingArchive, 3, "", nullptr},
      {{"7", "x"}, StartKind::UnknownMode, 7, "x", nullptr},
      {{"abc"}, StartKind::UnknownMode, 0, "", nullptr},
      {{"0", "x"}, StartKind::UnknownMode, 0, "x", nullptr},
  };
  for (const Case& c : cases) {
    // The program name takes the first place, so {"2", "a", "/dir", "extra"} becomes argc 5 and
    // its directory is not taken.
    std::vector<const char*> argv{"tcdmonitor"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    StartCommand s = parseCommandLine(int(argv.size()), argv.data());
    std::string label = std::to_string(c.args.size()) + " args" + (c.args.empty() ? "" : std::string(" ") + c.args[0]);
    // The mode alone does not tell the cases apart: no argument, "abc" and "0" all give 0, but
    // only the first is Default.
    EXPECT_EQ(s.kind, c.kind) << label;
    EXPECT_EQ(s.mode, c.mode) << label;
    EXPECT_EQ(s.name, c.name) << label;
    EXPECT_EQ(s.hasDirectory, c.directory != nullptr) << label;
    // A std::string cannot be compared with a null pointer, so the text is checked only where a
    // directory is expected.
    if (c.directory) {
      EXPECT_EQ(s.directory, c.directory) << label;
    }
  }
}

TEST(CommandLine, CopiesAreBoundedAndTerminated) {
  char buf[8];
  // Filling the buffer with 'x' leaves no zero byte that could pass for a terminator written by
  // the copy.
  memset(buf, 'x', sizeof buf);
  copyBounded(buf, sizeof buf, "a-name-far-too-long");
  // Seven characters fit beside the terminator in 8 bytes.
  EXPECT_STREQ(buf, "a-name-");
  copyBounded(buf, sizeof buf, "ok");
  EXPECT_STREQ(buf, "ok");
  copyBounded(buf, sizeof buf, nullptr);
  EXPECT_STREQ(buf, "");
}

}  // namespace
