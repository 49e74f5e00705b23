/*
 * Drives the envelope coefficient dialog through simulated clicks and keys and checks both the
 * stored coefficients and the blocking of the Doppler window. The window is linked once for the
 * suite, while each test opens its own dialog from known coefficients. Each test also closes its
 * dialog, which leaves the shared window free for the next one.
 */
#include "diag/dialogs/envelope_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "diag/dialogs/menu_actions.h"
#include "diag/state/diag_globals.h"
#include "diag/window/window_blocking.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_widget.h"

namespace {

class EnvelopeDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    ApClearResources();
    registerEnvelopeDialogCallbacks();
    registerWindowBlockingCallbacks();
    ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag"), 0);
    window_ = ApLinkWindow(nullptr, "doppler", nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void SetUp() override {
    // All three start away from the defaults 4, 4 and 2 checked below, so a default that was not
    // applied would show up.
    CurrentParamSpectre.coefA = 3.0f;
    CurrentParamSpectre.coefX = 5.0f;
    CurrentParamSpectre.coefS = 1.0f;
    ASSERT_NE(ApCreateModule("dialog_spectre", window_, nullptr), nullptr);
    ASSERT_EQ(td::get("dialog_spectre", "realized"), "1");
  }
  // Lets pending GUI work run before the next test opens a dialog of the same name.
  void TearDown() override { PtBkgdHandlerProcess(); }
  static bool blocked() { return td::get("doppler", "blocked") == "1"; }
  // One step up in a field, as the user's arrow key gives it.
  static void stepUp(const char* field) {
    // The click comes first so that the field has the focus when the key arrives.
    ASSERT_TRUE(td::click(field));
    ASSERT_TRUE(td::pressKey(Pk_Up));
  }
  static inline PtWidget_t* window_ = nullptr;
};

TEST_F(EnvelopeDialogTest, ShowsTheCoefficientsAndBlocksTheWindow) {
  EXPECT_EQ(std::stod(td::get("PtNumericFloatCoeffX", "numeric_value")), 5.0);
  EXPECT_TRUE(blocked());
  EXPECT_EQ(flag_window, 1);
  ASSERT_TRUE(td::click("PtButtonValidCoefSpectre"));
  EXPECT_NE(td::get("dialog_spectre", "realized"), "1");
  EXPECT_FALSE(blocked());
  EXPECT_EQ(flag_window, 0);
}

TEST_F(EnvelopeDialogTest, AChangedFieldIsStoredAtOnceAndCancelKeepsIt) {
  stepUp("PtNumericFloatCoeffA");
  // One step adds 0.1, so 3.0 becomes 3.1, and it is stored before any button is pressed.
  EXPECT_FLOAT_EQ(CurrentParamSpectre.coefA, 3.1f);
  ASSERT_TRUE(td::click("PtButtonCancelCoefSpectre"));
  EXPECT_NE(td::get("dialog_spectre", "realized"), "1");
  EXPECT_FLOAT_EQ(CurrentParamSpectre.coefA, 3.1f);
  EXPECT_FLOAT_EQ(CurrentParamSpectre.coefX, 5.0f);
  EXPECT_FALSE(blocked());
}

TEST_F(EnvelopeDialogTest, DefaultsOfTheProbeShownAndStored) {
  ASSERT_TRUE(td::click("PtButtonDefaultParamEnv"));
  // No examination: the 2 MHz probe's coefficients.
  EXPECT_FLOAT_EQ(CurrentParamSpectre.coefA, 4.0f);
  // 5 goes down to 4 while the two others go up, so the defaults replace the old values whatever
  // their direction.
  EXPECT_FLOAT_EQ(CurrentParamSpectre.coefX, 4.0f);
  EXPECT_FLOAT_EQ(CurrentParamSpectre.coefS, 2.0f);
  EXPECT_EQ(std::stod(td::get("PtNumericFloatCoeffS", "numeric_value")), 2.0);
  ASSERT_TRUE(td::pressKey(Pk_Escape));
  EXPECT_NE(td::get("dialog_spectre", "realized"), "1");
}

TEST_F(EnvelopeDialogTest, UnblockWindowGivesTheWindowBack) {
  ASSERT_TRUE(blocked());
  ASSERT_TRUE(td::call("unblockWindow"));
  EXPECT_FALSE(blocked());
  // The blocked list is gone while the dialog is still open; the Cancel click below then closes it
  // with nothing left to unblock.
  EXPECT_EQ(list_blocked, nullptr);
  ASSERT_TRUE(td::click("PtButtonCancelCoefSpectre"));
}

}  // namespace
