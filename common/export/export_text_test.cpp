// The export names, the settings file and the examination texts.
#include <cstdlib>
#include <cstring>

#include "common/export/exam_text.h"
#include "common/export/export_names.h"
#include "common/export/export_settings.h"
#include "common/tests/temp_root.h"

namespace {

using ExportSettings = TempRootTest;

// Blank names, a "/" anywhere and a leading "." are refused, while inner dots and inner blanks
// pass.
TEST(ExportNames, OnlyNamesInsideTheChosenFolder) {
  const struct {
    const char* name;
    bool allowed;
  } cases[] = {{"exam1", true},     {"exam.txt", true}, {"", false},   {"   ", false}, {"a/b", false},
               {"../etc", false},   {"..", false},      {".", false},  {".x", false},  {"/abs", false},
               {"my exam", true}};
  for (const auto& c : cases) EXPECT_EQ(exportNameAllowed(c.name), c.allowed) << c.name;
}

TEST(ExportNames, TheCharacterThatKeepsANameOutOfTheFolder) {
  // "../etc" reports "/" because the slash is looked for before the leading dot. A blank or null
  // name has no refused character, although exportNameAllowed() turns it down.
  const struct {
    const char* name;
    char refused;
  } cases[] = {{"exam1", '\0'}, {"a/b", '/'}, {"../etc", '/'}, {"..", '.'}, {".x", '.'},
               {"/abs", '/'},    {"x.y", '\0'}, {"   ", '\0'},  {nullptr, '\0'}};
  for (const auto& c : cases) EXPECT_EQ(exportNameRefusedChar(c.name), c.refused) << (c.name ? c.name : "null");
}

// The folder "/home/a.b" holds a dot in each of the first cases, which shows that the cut leaves
// the folder alone. Kinds 1 and 2 keep "exam.x.y" whole.
TEST(ExportNames, FinalNameCutsTheBaseNameOnly) {
  EXPECT_EQ(exportFinalPath("/home/a.b", "exam", 1), "/home/a.b/exam");
  EXPECT_EQ(exportFinalPath("/home/a.b", "exam.x.y", 2), "/home/a.b/exam.x.y");
  EXPECT_EQ(exportFinalPath("/home/a.b", "exam.x", 3), "/home/a.b/exam.jpg");
  EXPECT_EQ(exportFinalPath("/home/a.b/", "exam", 4), "/home/a.b/exam.mpg");
  // A root folder gets no second "/", and a typed ".wav" is cut before the extension is added, so
  // it isn't doubled.
  EXPECT_EQ(exportFinalPath("/", "exam.wav", 6), "/exam.wav");
  for (int kind : {5, 7, 8}) EXPECT_EQ(exportFinalPath("/d", "e.f", kind), "/d/e.f");
}

TEST(ExamText, DurationTimeAndDate) {
  // The text functions hand over memory that the caller must free, so take() copies the string
  // first and then releases it.
  const auto take = [](char* s) {
    std::string out = s;
    std::free(s);
    return out;
  };
  // 3 * 3600 + 4 * 60 + 5 is 11045 seconds, which must split back into 3, 4 and 5, each padded to
  // two digits.
  EXPECT_EQ(take(getStringDurationExam(3 * 3600 + 4 * 60 + 5)), "03:04:05");
  EXPECT_EQ(take(getStringDurationExam(0)), "00:00:00");
  // The time is packed as hours, minutes and seconds in decimal digits: 91507 is 9, 15 and 07, its
  // leading zero lost as a number.
  EXPECT_EQ(take(getStringTimeExam(91507)), "09:15:07");
  EXPECT_EQ(take(getStringTimeExam(64405)), "06:44:05");
  EXPECT_EQ(take(getStringTimeExam(0)), "00:00:00");
  setenv("ABLANG", "en_US", 1);
  // The 12th of December reads the same in either order; the 2nd of March below tells month first
  // from day first.
  EXPECT_EQ(take(getStringDateExam(20261212)), "12/12/2026 - ");
  EXPECT_EQ(take(getStringDateExam(20260302)), "03/02/2026 - ");
  setenv("ABLANG", "fr_FR", 1);
  EXPECT_EQ(take(getStringDateExam(20260302)), "02/03/2026 - ");
  // With no language set the day comes first, as in French.
  unsetenv("ABLANG");
  EXPECT_EQ(take(getStringDateExam(20260302)), "02/03/2026 - ");
}

TEST_F(ExportSettings, MissingFileGivesHomeAndStarKeepingMediumAndKind) {
  // All four variables start with values other than the defaults, so the test can tell those
  // replaced from those left alone.
  char dir[kExportDirSize] = "x", filter[kExportFilterSize] = "y";
  int medium = 3, kind = 7;
  EXPECT_EQ(readFileDialogCfg(dir, &medium, filter, &kind), -1);
  EXPECT_STREQ(dir, "/home");
  EXPECT_STREQ(filter, "*");
  EXPECT_EQ(medium, 3);
  EXPECT_EQ(kind, 7);
}

TEST_F(ExportSettings, WrittenSettingsReadBackAndPartialWriteKeepsTheRest) {
  // The second call must change only filter and kind, so the directory and medium read back below
  // still come from the first.
  writeFileDialogCfg("/home/ArchiveExam/out", 1, "*.txt", 5);
  writeSpecificTypeExportFileDialogCfg("*.wav", 6);
  char dir[kExportDirSize], filter[kExportFilterSize];
  int medium = 0, kind = 0;
  EXPECT_EQ(readFileDialogCfg(dir, &medium, filter, &kind), 0);
  EXPECT_STREQ(dir, "/home/ArchiveExam/out");
  EXPECT_EQ(medium, 1);
  EXPECT_STREQ(filter, "*.wav");
  EXPECT_EQ(kind, 6);
}

TEST_F(ExportSettings, OverLongValuesAreBoundedToTheDialog) {
  // 6 + 1100 gives 1106 characters: within the 1280 read from the file, but over the 1024 bytes of
  // the dialog.
  const std::string long_dir = "/home/" + std::string(1100, 'd');
  const std::string long_filter(40, 'f');
  writeBytes(dev("/home/config/fileDialog.cfg"), "[FileDialog]\nrootdir = " + long_dir +
                                                     "\ntypeConnection = 1\nfilter = " + long_filter +
                                                     "\ntypeExport = 2\n");
  char dir[kExportDirSize], filter[kExportFilterSize];
  int medium = 0, kind = 0;
  EXPECT_EQ(readFileDialogCfg(dir, &medium, filter, &kind), 0);
  EXPECT_STREQ(dir, "");  // the dialog opens the medium's root
  // The 40 characters are cut to 29, leaving room for the terminator, whereas the directory is
  // dropped whole: a shortened path would name another folder.
  EXPECT_EQ(std::string(filter), long_filter.substr(0, 29));
  EXPECT_EQ(kind, 2);
}

// A file that opens without its keys counts as success: the defaults replace the zeros set here,
// unlike the missing file, which leaves medium and kind untouched.
TEST_F(ExportSettings, DefaultsWhenKeysAreAbsent) {
  writeBytes(dev("/home/config/fileDialog.cfg"), "[FileDialog]\n");
  char dir[kExportDirSize], filter[kExportFilterSize];
  int medium = 0, kind = 0;
  EXPECT_EQ(readFileDialogCfg(dir, &medium, filter, &kind), 0);
  EXPECT_STREQ(dir, "/home");
  EXPECT_EQ(medium, 2);
  EXPECT_STREQ(filter, "*");
  EXPECT_EQ(kind, 1);
}

}  // namespace
