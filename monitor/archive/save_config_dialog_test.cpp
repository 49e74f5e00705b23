// The save-configuration dialog's name check and its OK and Cancel: a name
// keeps at most 48 bytes of UTF-8; a refused name
// keeps the dialog open with nothing written; a good one is saved and the
// dialog closes, unblocking the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/records/gate_records.h"
#include "common/tests/temp_root.h"
#include "monitor/archive/config_preset.h"
#include "monitor/config/config_callbacks.h"
#include "monitor/controls/control_callbacks.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/tests/gui_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

// The count is of copies, not bytes: 24 copies of a two-byte accented letter make 48 bytes. Zero
// or a negative count gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Each test starts with the dialog open over a monitoring window and every other window blocked,
// the state that OK and Cancel have to undo.
class SaveConfigDialog : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    std::filesystem::create_directories(dev(CONFIG_PRESET_DIR));
    // Runs once per process, at the first test's set-up. The callbacks and resources it registers
    // stay in place for the later tests, and the dialog can't be created before them.
    static const bool loaded = [] {
      monitor_test::initHeadlessGui();
      registerConfigCallbacks();
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/config_dialogs.json");
      registerControlCallbacks();
      return true;
    }();
    (void)loaded;
    transfertDefaultDopp();
    loadDefaultParameters(1);
    file_mode = 0;
    window_ = monitor_test::openTestMonitoringWindow();
    dialog_ = ApCreateModule("Save_config", window_, nullptr);
    // A failure here leaves SetUp at once and skips the test body, but TearDown still runs, so it
    // has to cope with a missing dialog.
    ASSERT_NE(dialog_, nullptr);
    // The set-up blocks the program's own window ("monitoring"); this
    // stand-in is blocked alike.
    EXPECT_EQ(flag_window, 1);
    // The list made by the dialog's own set-up is released before the pointer is overwritten;
    // otherwise nothing could unblock those windows again.
    if (list_blocked) PtUnblockWindows(list_blocked);
    list_blocked = PtBlockAllWindows(dialog_, Ph_CURSOR_INHERIT, Pg_BLACK);
  }
  void TearDown() override {
    // Looked up by name because a test may already have closed the dialog, leaving dialog_
    // pointing at a destroyed widget.
    if (PtWidget_t* w = ApWidget("Save_config")) PtDestroyWidget(w);
    PtUnblockWindows(list_blocked);
    list_blocked = nullptr;
    flag_window = 0;
    if (window_) PtDestroyWidget(window_);
    TempRootTest::TearDown();
  }
  static bool dialogOpen() {
    PtWidget_t* w = ApWidget("Save_config");
    return w && PtWidgetIsRealized(w);
  }

  PtWidget_t* window_ = nullptr;
  PtWidget_t* dialog_ = nullptr;
};

// The limit counts bytes while the replaced range counts characters. Replacing one of 24 accented
// letters by "a" gives 48 - 2 + 1 = 47 bytes and passes; adding an accented letter to 47 plain
// ones gives 49 and is refused.
TEST_F(SaveConfigDialog, NameKeepsAtMostFortyEightBytes) {
  struct Case {
    const char* what;
    std::string current;
    int start, end;  // replaced range, in characters
    std::string inserted;
    bool accepted;
  } cases[] = {
      {"47 letters and one more", std::string(47, 'a'), 47, 47, "b", true},
      {"48 letters and one more", std::string(48, 'a'), 48, 48, "b", false},
      {"23 accented (46 bytes) and one more", repeat("\xC3\xA9", 23), 23, 23, "\xC3\xA9", true},
      {"24 accented (48 bytes) and one more", repeat("\xC3\xA9", 24), 24, 24, "\xC3\xA9", false},
      {"47 letters and one accented", std::string(47, 'a'), 47, 47, "\xC3\xA9", false},
      {"an accented replaced by a letter", repeat("\xC3\xA9", 24), 0, 1, "a", true},
      {"a paste past the limit", std::string(40, 'a'), 40, 40, "0123456789", false},
      {"a replaced letter", std::string(48, 'a'), 0, 1, "b", true},
      {"a deletion", std::string(48, 'a'), 0, 1, "", true},
  };
  PtWidget_t* field = ApWidget("PtTextNameConfig");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtSetResource(field, Pt_ARG_TEXT_STRING, c.current.c_str(), 0);
    // The callback structure takes a writable pointer, so it gets a copy rather than the constant
    // case's own text.
    std::string inserted = c.inserted;
    PtTextCallback_t cb{};
    cb.start_pos = c.start;
    cb.end_pos = c.end;
    cb.text = inserted.data();
    cb.length = int(inserted.size());
    cb.doit = 1;
    PtCallbackInfo_t info{Pt_CB_MODIFY_VERIFY, 0, nullptr, &cb};
    EXPECT_EQ(on_changeLabelConfig(field, nullptr, &info), Pt_CONTINUE);
    // A refusal shows as a length set back to 0. A deletion has length 0 from the start, so an
    // empty insertion counts as accepted.
    EXPECT_EQ(cb.length > 0 || inserted.empty(), c.accepted);
  }
  // Typed in the field: the 49th and 50th letters do not enter.
  PtSetResource(field, Pt_ARG_TEXT_STRING, "", 0);
  ASSERT_TRUE(td::click("PtTextNameConfig"));
  ASSERT_TRUE(td::typeText(std::string(50, 'x')));
  EXPECT_EQ(td::get("PtTextNameConfig", "text_string"), std::string(48, 'x'));
}

TEST_F(SaveConfigDialog, RefusedNameKeepsTheDialogOpen) {
  ASSERT_TRUE(td::set("PtTextNameConfig", "text_string", "left:right"));
  // The alert count runs on, so the check compares it with its value just before the click.
  const uint64_t alerts = td::dialogs();
  // The answer is set before the click, since the alert comes up while the click is being handled.
  td::answer("1");
  ASSERT_TRUE(td::click("PtButtonOKSaveConfig"));
  EXPECT_EQ(td::dialogs(), alerts + 1) << "refused without a word";
  EXPECT_TRUE(dialogOpen());
  EXPECT_TRUE(PtWindowIsBlocked(window_));
  EXPECT_EQ(flag_window, 1);
  // SetUp created this directory empty, so any entry would come from the refused save.
  EXPECT_TRUE(std::filesystem::is_empty(dev(CONFIG_PRESET_DIR)));
}

TEST_F(SaveConfigDialog, OkSavesAndClosesCancelOnlyCloses) {
  ASSERT_TRUE(td::set("PtTextNameConfig", "text_string", "Night shift"));
  ASSERT_TRUE(td::click("PtButtonOKSaveConfig"));
  EXPECT_TRUE(std::filesystem::exists(dev("/home/listConfig/Night shift")));
  EXPECT_FALSE(dialogOpen());
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  // The pointer must be cleared as well as the windows unblocked, because TearDown releases
  // whatever list it still holds.
  EXPECT_EQ(list_blocked, nullptr);
  EXPECT_EQ(flag_window, 0);

  // OK destroyed the first dialog, so Cancel gets a new one, with the block and flag_window set by
  // hand for the checks below to see them undone.
  dialog_ = ApCreateModule("Save_config", window_, nullptr);
  list_blocked = PtBlockAllWindows(dialog_, Ph_CURSOR_INHERIT, Pg_BLACK);
  flag_window = 1;
  ASSERT_TRUE(td::set("PtTextNameConfig", "text_string", "Never"));
  ASSERT_TRUE(td::click("PtButtonCancelSaveConfig"));
  EXPECT_FALSE(std::filesystem::exists(dev("/home/listConfig/Never")));
  EXPECT_FALSE(dialogOpen());
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  EXPECT_EQ(flag_window, 0);
}

}  // namespace
