/*
 * Checks the no-spectrum choice on a dialog built from test resources: accepted with any single
 * envelope, refused with none. Toggles are set straight through their flags and the callback is
 * then called by hand, in the order a click would give. The count of alerts shows whether the
 * warning appeared.
 */
#include "diag/dialogs/spectrum_mode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

namespace {

class SpectrumModeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    ApLoadResources(TCD_SOURCE_DIR "/diag/tests/resources/display_dialog_test.json");
  }
  // Each test links a fresh dialog and destroys it afterwards, so no toggle state carries over.
  void SetUp() override {
    dialog_ = ApLinkWindow(nullptr, "Affichage");
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override { PtDestroyWidget(dialog_); }
  static void set(const char* name, bool on) { PtSetResource(ApWidget(name), Pt_ARG_FLAGS, on ? Pt_SET : 0L, Pt_SET); }
  static bool isSet(const char* name) { return PtGetLong(ApWidget(name), Pt_ARG_FLAGS) & Pt_SET; }
  static bool greyed(const char* name) {
    // Both bits must be set; a control that is only blocked or only ghosted does not count as
    // greyed.
    return (PtGetLong(ApWidget(name), Pt_ARG_FLAGS) & (Pt_BLOCKED | Pt_GHOST)) == (Pt_BLOCKED | Pt_GHOST);
  }
  PtWidget_t* dialog_ = nullptr;
};

// These must stay the same four names that showActiveParamSpectre handles, or a control would go
// unchecked.
const char* const kSpectrumControls[] = {"PtToggleButtonSmoothing", "PtToggleButtonAffineCorrection",
                                         "PtSliderPaletteSpectreMin", "PtLabelSeuilAffineMin"};

// Envelopes only with any one envelope chosen greys the spectrum's controls;
// clearing the choice gives them back.
TEST_F(SpectrumModeTest, EnvelopesOnlyGreysTheSpectrumControls) {
  // Each envelope is tried alone, because it is cleared again at the end of its pass; this shows
  // that any one of the four is enough.
  for (const char* envelope : {"PtToggleButtonEnvlp", "PtToggleButtonEnvlpN", "PtToggleButtonEnvlpDir",
                               "PtToggleButtonEnvlpMoy"}) {
    SCOPED_TRACE(envelope);
    set(envelope, true);
    set("PtToggleButtonNoSpectrum", true);
    // The counter runs on across tests, so it is compared with its value just before the call.
    const uint64_t alerts = td::dialogs();
    EXPECT_EQ(testModeNoSpectrumOK(), 0);
    showModeSpectrum(ApWidget("PtToggleButtonNoSpectrum"), nullptr, nullptr);
    EXPECT_EQ(td::dialogs(), alerts);
    EXPECT_TRUE(isSet("PtToggleButtonNoSpectrum"));
    for (const char* c : kSpectrumControls) EXPECT_TRUE(greyed(c)) << c;
    EXPECT_FALSE(greyed("PtSliderPaletteSpectreMax"));  // the upper threshold still acts on envelopes' palette

    set("PtToggleButtonNoSpectrum", false);
    showModeSpectrum(ApWidget("PtToggleButtonNoSpectrum"), nullptr, nullptr);
    for (const char* c : kSpectrumControls) EXPECT_FALSE(greyed(c)) << c;
    set(envelope, false);
  }
}

// Without any envelope the choice is refused with a warning and undone.
TEST_F(SpectrumModeTest, NoEnvelopeIsRefused) {
  set("PtToggleButtonNoSpectrum", true);
  EXPECT_EQ(testModeNoSpectrumOK(), -1);
  const uint64_t alerts = td::dialogs();
  // The answer is given beforehand, because the alert is modal and the callback waits for it.
  td::answer("1");
  showModeSpectrum(ApWidget("PtToggleButtonNoSpectrum"), nullptr, nullptr);
  EXPECT_EQ(td::dialogs(), alerts + 1);
  EXPECT_FALSE(isSet("PtToggleButtonNoSpectrum"));
  // With the toggle cleared the result is 0 even though there is still no envelope, since the rule
  // applies only while the spectrum is hidden.
  EXPECT_EQ(testModeNoSpectrumOK(), 0);
  for (const char* c : kSpectrumControls) EXPECT_FALSE(greyed(c)) << c;
}

}  // namespace
