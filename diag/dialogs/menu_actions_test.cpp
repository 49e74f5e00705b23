/*
 * Tests the set-up menu actions and the menu items that lead to them, on a headless Doppler
 * window. The viewer is replaced by a small shell script, or left absent to exercise the failure
 * path. The factory settings are tested only for the frozen case, where neither the record nor the
 * probe file may change.
 */
#include "diag/dialogs/menu_actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "diag/exam/proto_model.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/headless_doppler_fixture.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_widget.h"

namespace {

class MenuActionsTest : public HeadlessDopplerWindowTest {
 protected:
  static bool blocked() { return td::get("doppler", "blocked") == "1"; }
};

TEST_F(MenuActionsTest, KeyboardShortcutsGetsTheProcessNumberAndUnblocks) {
  const std::string out = dev("/tmp/args");
  {
    std::ofstream script(dev("/home/keyboard_shortcut"));
    // The script writes its own name and arguments to a file, which the test reads once the
    // blocking call has returned.
    script << "#!/bin/sh\necho \"$0 $*\" > '" << out << "'\n";
  }
  chmod(dev("/home/keyboard_shortcut").c_str(), 0755);
  EXPECT_EQ(openDialogKeyboardShortcuts(), 0);
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  // The leading space ties the number to the start of an argument, so digits inside the script
  // path do not match.
  EXPECT_NE(got.str().find(" " + std::to_string(getpid())), std::string::npos) << got.str();
  EXPECT_EQ(flag_window, 0);
  EXPECT_FALSE(blocked());
}

// No script is written here, so the spawn fails, and the window must still be released.
TEST_F(MenuActionsTest, MissingKeyboardShortcutsLeavesTheWindowUsable) {
  EXPECT_EQ(openDialogKeyboardShortcuts(), -1);
  EXPECT_EQ(flag_window, 0);
  EXPECT_FALSE(blocked());
}

TEST_F(MenuActionsTest, DefaultParametersChangeNothingOnAFrozenVessel) {
  Exam exam;
  exam.vessels.emplace_back(create_exam("MCA", SIDE_RIGHT));
  ParamDop& p = exam.vessels[0]->param;
  p.probefrequency = 2;
  p.gain = 20;
  p.decalage = 10;
  const ParamDop before = p;
  // The exam lives on this test's stack, so the global pointer is put back before the test ends
  // and never outlives it.
  Exam* saved = proto_current;
  proto_current = &exam;
  index_exam_current = 0;
  // With fftStarted at 0 the very first guard returns, although the exam and index are valid.
  fftStarted = 0;
  loadDefaultProbeParameters();
  proto_current = saved;
  EXPECT_EQ(std::memcmp(&before, &p, sizeof p), 0);
  EXPECT_FALSE(std::ifstream(dev("/home/config/paramSonde.cfg")).good());
}

}  // namespace

#include "diag/flow/examination_flow.h"
#include "diag/menu/menu_items.h"

namespace {

TEST_F(MenuActionsTest, SixMenuItemsInOrderFromTheirMessageDatabase) {
  flag_add_vessel_real = 1;
  const auto items = dopplerMenuItems();
  // Building the list must clear the flag that was set to 1 just before.
  EXPECT_EQ(flag_add_vessel_real, 0);
  const char* texts[] = {"Set probe parameters", "Set indices/envelopes/spectrum", "Rename vessel",
                         "Config next vessel",   "Keyboard shortcuts",            "Load default parameters"};
  // Stops the test on a wrong count, since the loop indexes texts and the last step uses items[4].
  ASSERT_EQ(items.size(), 6u);
  for (size_t k = 0; k < items.size(); ++k) {
    EXPECT_EQ(items[k].text, texts[k]) << k;
    EXPECT_NE(items[k].action, nullptr) << k;
  }
  // The shortcut item runs the viewer (missing here: the window stays usable).
  items[4].action();
  EXPECT_FALSE(blocked());
}

}  // namespace
