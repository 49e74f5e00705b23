/*
 * Runs the envelope-output switch against a headless window that holds a button and an indicator
 * under the names the code looks up. One test has the option off and checks position, flags and
 * the absence of a settings file. The other clicks the button and reads the file back, so the
 * display, the flag and the stored choice are compared after each change.
 */
#include "monitor/controls/envelope_output.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/records/device_options.h"
#include "common/tests/temp_root.h"
#include "monitor/controls/analog_output_settings.h"
#include "monitor/tests/gui_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

class EnvelopeOutputSwitch : public TempRootTest {
 protected:
  // The base class goes first, since the settings file is looked for through its dev() path. The
  // widgets are named before any test runs because the switch finds them by name alone.
  void SetUp() override {
    TempRootTest::SetUp();
    monitor_test::initHeadlessGui();
    window_ = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PhArea_t wa{{0, 0}, {1024, 750}}, ba{{612, 714}, {32, 30}}, ga{{646, 716}, {8, 26}};
    PtSetResource(window_, Pt_ARG_AREA, &wa, 0);
    PtWidget_t* b = PtCreateWidget(PtButton, window_, 0, nullptr);
    PtSetResource(b, Pt_ARG_AREA, &ba, 0);
    PtSetResource(b, Pt_ARG_TEXT_STRING, "Out", 0);
    PtSetWidgetName(b, "PtButtonActivateIO");
    PtAddCallback(b, Pt_CB_ACTIVATE, reinterpret_cast<PtCallbackF_t>(on_activateEnvOutput), nullptr);
    PtWidget_t* g = PtCreateWidget(PtBasic, window_, 0, nullptr);
    PtSetResource(g, Pt_ARG_AREA, &ga, 0);
    PtSetWidgetName(g, "PtGridEnvOutput");
    PtRealizeWidget(window_);
    flag_IO_active = 0;
  }
  // The window goes before the base class is torn down, and the global flags return to 0 so that
  // later tests start with the option and the output off.
  void TearDown() override {
    PtDestroyWidget(window_);
    PtBkgdHandlerProcess();
    flag_analog_IO = 0;
    flag_IO_active = 0;
    TempRootTest::TearDown();
  }
  PtWidget_t* window_ = nullptr;
};

TEST_F(EnvelopeOutputSwitch, WithoutTheOptionTheSwitchIsOutOfSightAndInert) {
  flag_analog_IO = 0;
  showModeEnvOutput();
  PhPoint_t p{};
  PtWidgetPos(ApWidget("PtButtonActivateIO"), &p);
  EXPECT_EQ(p.x, 612 - 2000);
  PtWidgetPos(ApWidget("PtGridEnvOutput"), &p);
  EXPECT_EQ(p.x, 646 - 2000);
  EXPECT_EQ(td::get("PtButtonActivateIO", "text_string"), "");
  EXPECT_TRUE(PtWidgetFlags(ApWidget("PtButtonActivateIO")) & Pt_BLOCKED);
  // Shown again, it stays where it is.
  showModeEnvOutput();
  PtWidgetPos(ApWidget("PtButtonActivateIO"), &p);
  EXPECT_EQ(p.x, 612 - 2000);
  // The callback is called directly, which reaches its own check of the option even though the
  // button is blocked.
  on_activateEnvOutput(nullptr, nullptr, nullptr);
  EXPECT_EQ(flag_IO_active, 0);
  EXPECT_FALSE(std::filesystem::exists(dev("/home/config/analogOuput.cfg")));
}

TEST_F(EnvelopeOutputSwitch, TheSwitchTogglesKeepsAndShowsTheOutput) {
  flag_analog_IO = 1;
  showModeEnvOutput();
  EXPECT_EQ(td::get("PtGridEnvOutput", "fill_color"), "#000000");
  ASSERT_TRUE(td::click("PtButtonActivateIO"));
  EXPECT_EQ(flag_IO_active, 1);
  EXPECT_NE(td::get("PtGridEnvOutput", "fill_color"), "#000000");
  // Clearing the flag in memory means that the 1 expected below can only come from the file.
  flag_IO_active = 0;
  ASSERT_EQ(readConfigScaleEnvInFile(), 1);
  EXPECT_EQ(flag_IO_active, 1);
  ASSERT_TRUE(td::click("PtButtonActivateIO"));
  EXPECT_EQ(flag_IO_active, 0);
  EXPECT_EQ(td::get("PtGridEnvOutput", "fill_color"), "#000000");
  // The flag is already 0 here, so this read shows that the second click stored the off state: a
  // stored 1 would switch it on again.
  ASSERT_EQ(readConfigScaleEnvInFile(), 1);
  EXPECT_EQ(flag_IO_active, 0);
}

}  // namespace
