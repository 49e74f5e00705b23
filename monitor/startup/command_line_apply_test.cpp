/*
 * Runs whole command lines through parseCommandLine and applyCommandLine on a temporary device
 * root, then checks the globals they leave. The fixture puts one good preset, three unusable ones,
 * two well-formed archives and a malformed one there, and clears the saved states. The table
 * compares results, modes, states and refusals, while the other tests look at the copied names and
 * how they are cut.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/records/gate_records.h"
#include "common/report/letter_window.h"
#include "monitor/state/save_state.h"
#include "monitor/archive/config_preset.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/tests/saved_globals.h"
#include "platform/gui/pt_types.h"
#include "common/tests/temp_root.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/startup/command_line.h"
#include "monitor/state/start_globals.h"

namespace {

class ApplyCommandLine : public TempRootTest {
 protected:
  // The base class goes first because the dev() paths lie in its temporary root, and the globals
  // are kept before the first of them is reset.
  void SetUp() override {
    TempRootTest::SetUp();
    saved_.keep(pathname_exam, file_mode, file_name, file_name_monit, file_name_snapshot, name_config, num_config,
                CurrentParamSpectre, flag_monitoring_saved, flag_preview_saved, flag_letter_saved, num_col_aff,
                num_last_colonne);
    // The archives below are written from these: positions an earlier test left may lie outside the ring.
    num_col_aff = 0;
    num_last_colonne = 0;
    std::filesystem::create_directories(dev("/home/listConfig"));
    std::filesystem::create_directories(dev("/home/ArchiveExam"));
    std::filesystem::create_directories(dev("/media/usb"));
    // The preset and the archives are written from the current globals, so these get default
    // values before anything is saved.
    transfertDefaultDopp();
    loadDefaultParameters(8);
    ASSERT_EQ(saveConfigurationPreset("Carotids"), 0);
    // Eight bytes are too few for a configuration, so opening succeeds and it is the reading that
    // fails.
    writeBytes(dev("/home/listConfig/CutShort"), std::string(8, '\0'));
    std::filesystem::create_directories(dev("/home/listConfig/Folder"));
    writeBytes(dev("/home/listConfig/Huge"), "");
    // The file is stretched to 64 MiB (64 << 20 = 67108864 bytes) without writing its contents,
    // which puts it over the size limit for settings files.
    std::filesystem::resize_file(dev("/home/listConfig/Huge"), 64 << 20);
    writeArchive(dev("/home/ArchiveExam/monit260101_101010"), ARCHIVE_TYPE_MONITORING);
    writeArchive(dev("/media/usb/event260101_101010"), ARCHIVE_TYPE_SNAPSHOT);
    writeBytes(dev("/home/ArchiveExam/monit000000_000000"), std::string(8, '\0'));
    // Commands without a directory look here. The snapshot archive lies in /media/usb instead, so
    // it is found only if the third argument is taken.
    strcpy(pathname_exam, "/home/ArchiveExam");
    // With the states at 0, a 2 seen after a command was set by opening an archive.
    flag_monitoring_saved = flag_preview_saved = flag_letter_saved = 0;
    file_name_monit[0] = file_name_snapshot[0] = '\0';
  }
  // A well-formed archive of the current globals.
  static void writeArchive(const std::string& path, int type) {
    ArchiveMonitoring a = gatherArchive(type, "test");
    a.mode = uint32_t(type);
    static char pixels[4 * 2 * 2] = {};
    // The picture is 2 by 2 at 4 bytes a pixel: a row takes 2 * 4 = 8 bytes, and two rows take 16,
    // the size of pixels. The archive only points at both, so they must last until
    // writeArchiveFile returns.
    PhImage_t picture{};
    picture.type = Pg_IMAGE_DIRECT_8888;
    picture.bpl = 8;
    picture.size = PhDim_t{2, 2};
    picture.image = pixels;
    a.snapshot = &picture;
    a.snapshotSize = sizeof pixels;
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(writeArchiveFile(f, a, nullptr), 0);
    fclose(f);
  }
  void TearDown() override {
    saved_.restore();
    TempRootTest::TearDown();
  }
  // Puts the program name in front, so the vector's size is argc; an empty list gives argc 1 and
  // the default start.
  int apply(std::vector<const char*> args) {
    args.insert(args.begin(), "tcdmonitor");
    return applyCommandLine(parseCommandLine(int(args.size()), args.data()));
  }
  monitor_test::SavedGlobals saved_;
};

TEST_F(ApplyCommandLine, Table) {
  struct Case {
    std::vector<const char*> args;
    int result;
    int fileMode;
    int monitSaved, previewSaved, letterSaved;
    const char* refused = "";  // why the preset is told refused
  } cases[] = {
      {{}, 0, 0, 0, 0, 0},
      {{"1", "Carotids"}, 0, 1, 0, 0, 0},
      {{"1", "NoSuchPreset"}, 0, 0, 0, 0, 0},
      // unreadable preset: the defaults, and the reason for the window to tell
      {{"1", "CutShort"}, 0, 0, 0, 0, 0, "the file ends before the configuration is complete"},
      {{"1", "Folder"}, 0, 0, 0, 0, 0, "it is not a regular file"},
      {{"1", "Huge"}, 0, 0, 0, 0, 0, "the file is larger than a configuration can be"},
      {{"1"}, 0, 0, 0, 0, 0},  // no name: as a missing preset
      {{"2", "monit260101_101010"}, 0, 2, 2, 0, 2},
      {{"3", "event260101_101010", "/media/usb"}, 0, 3, 0, 2, 2},
      {{"2", "monit999999_999999"}, -1, 2, 0, 0, 0},
      {{"2", "monit000000_000000"}, -1, 2, 0, 0, 0},  // malformed: refused as a missing one
      {{"2"}, -1, 2, 0, 0, 0},  // no name: as an archive that cannot be opened
      {{"3"}, -1, 3, 0, 0, 0},
      {{"9", "x"}, 0, 0, 0, 0, 0},
  };
  // Each case gets a fresh SetUp and TearDown, because a command changes globals that the next
  // would inherit. The /media/usb case, for one, would leave its directory in pathname_exam for
  // the cases after it.
  for (const Case& c : cases) {
    SetUp();
    std::string label = c.args.empty() ? "none" : std::string(c.args[0]) + (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_EQ(apply(c.args), c.result) << label;
    EXPECT_EQ(file_mode, c.fileMode) << label;
    EXPECT_EQ(flag_monitoring_saved, c.monitSaved) << label;
    EXPECT_EQ(flag_preview_saved, c.previewSaved) << label;
    EXPECT_EQ(flag_letter_saved, c.letterSaved) << label;
    // Taking the refusal also empties it, so it is taken once and both fields are checked on the
    // copy.
    const RefusedPreset refused = takeRefusedPreset();
    EXPECT_EQ(refused.why, c.refused) << label;
    // An empty reason means no refusal, and then the name must be empty too; otherwise it is the
    // preset name given as second argument.
    EXPECT_EQ(refused.name, *c.refused ? c.args[1] : "") << label;
    TearDown();
  }
}

// In mode 3 the name goes to file_name and to file_name_snapshot, and the directory replaces
// pathname_exam. The preset command then fills name_config.
TEST_F(ApplyCommandLine, NamesAndDirectory) {
  EXPECT_EQ(apply({"3", "event260101_101010", "/media/usb"}), 0);
  EXPECT_STREQ(pathname_exam, "/media/usb");
  EXPECT_STREQ(file_name, "event260101_101010");
  EXPECT_STREQ(file_name_snapshot, "event260101_101010");
  EXPECT_EQ(apply({"1", "Carotids"}), 0);
  EXPECT_STREQ(name_config, "Carotids");
}

// The name must be longer than either buffer can hold: a length of sizeof - 1 then shows that the
// buffer is full and still has its terminator. The preset and the archive are looked up under the
// cut name.
TEST_F(ApplyCommandLine, LongNamesAreCutAndTerminated) {
  const std::string longName(80, 'n');
  EXPECT_EQ(apply({"1", longName.c_str()}), 0);
  EXPECT_EQ(strlen(name_config), sizeof name_config - 1);
  EXPECT_EQ(file_mode, 0);  // no preset of that (cut) name
  EXPECT_EQ(apply({"2", longName.c_str()}), -1);
  EXPECT_EQ(strlen(file_name), sizeof file_name - 1);
}

}  // namespace
