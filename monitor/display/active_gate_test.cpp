/*
 * Checks the focus key's path, the selection of a gate by click and the colour of the resolution
 * unit on a headless window. The fixture points pCurrentDopp at its own records and builds a pane
 * and a unit label for each of the four gates, so the real functions run on real widgets. Each
 * test describes its gates with configure, acts, then reads the globals or widget resources back.
 * The globals touched are saved in SetUp and restored in TearDown.
 */
#include "monitor/display/active_gate.h"
#include "monitor/labels/parameter_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/gate_records.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/session/session_callbacks.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/saved_globals.h"
#include "platform/gui/gui_driver.h"

namespace {

// One gate of a probe: {probe type, gate number of its probe, linkable}.
struct GateSetup {
  // A type of 0 marks a slot not in use, so {0, 0, 0} leaves a gap between two gates.
  int type, number, linkable;
};

class ActiveGate : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor_test::initHeadlessGui();
    // Opened before the loop below, which looks up PtPaneAcq as the parent of the panes.
    window_ = monitor_test::openTestMonitoringWindow();
    // The records are the fixture's: no later test may reach them through pCurrentDopp.
    saved_.keep(pCurrentDopp, CurrentParamSpectre.modeM, num_spectre_actif, mode_focus);
    for (int g = 0; g < 4; ++g) {
      records_[g] = DoppGate{};
      // Done after the globals were saved, or the fixture's own pointers would be what TearDown
      // restores.
      pCurrentDopp[g] = &records_[g];
      paneSpectre[g] = PtCreateWidget(PtPane, ApWidget("PtPaneAcq"), 0, nullptr);
      ptLabelUnitResolDopp[g] = PtCreateWidget(PtLabel, paneSpectre[g], 0, nullptr);
    }
    CurrentParamSpectre.modeM = 0;
    num_spectre_actif = 0;
    mode_focus = 0;
  }
  void TearDown() override {
    clearSpectrePaneArrays();
    if (window_) PtDestroyWidget(window_);
    // Restored here because records_ dies with the fixture, just after TearDown; a pointer left
    // behind would dangle.
    saved_.restore();
  }
  void configure(std::vector<GateSetup> gates) {
    // Fills the slots from 0 and leaves those past the list as they were, so a list holds four
    // gates at most and a reused record must be reset first.
    for (size_t g = 0; g < gates.size(); ++g) {
      records_[g].probeType = uint8_t(gates[g].type);
      records_[g].gateNumber = uint8_t(gates[g].number);
      records_[g].linkable = uint8_t(gates[g].linkable);
      records_[g].depthGated = 1;
    }
  }
  // The focus positions the key visits from gate 0: "g<n>" or "M<n>".
  std::string cycle(int presses) {
    std::string seen;
    for (int i = 0; i < presses; ++i) {
      changeActiveSpectre();
      // Each stop ends with a space, the last one too, which is why the expected strings end with
      // one.
      seen += (mode_focus ? "M" : "g") + std::to_string(num_spectre_actif) + " ";
    }
    return seen;
  }

  DoppGate records_[4];
  PtWidget_t* window_ = nullptr;
  monitor_test::SavedGlobals saved_;
};

// Six presses show that the path repeats: twice round for a three-stop cycle, three times for a
// two-stop one, and one and a half times when two separate gates each have a depth control.
// Linkable gates share one depth stop, M1, while the same pair without the link has both M0 and
// M1.
TEST_F(ActiveGate, FocusKeyCycle) {
  struct Case {
    const char* what;
    std::vector<GateSetup> gates;
    int modeM;
    const char* visits;
  } cases[] = {
      {"one probe, two gates, M-mode", {{2, 1, 1}, {2, 2, 1}}, 1, "g1 M1 g0 g1 M1 g0 "},
      {"one probe, two gates", {{2, 1, 1}, {2, 2, 1}}, 0, "g1 g0 g1 g0 g1 g0 "},
      {"one probe, one gate, M-mode", {{2, 1, 1}}, 1, "M0 g0 M0 g0 M0 g0 "},
      {"one probe, one gate", {{2, 1, 1}}, 0, "g0 g0 g0 g0 g0 g0 "},
      {"two probes of one gate", {{2, 1, 1}, {0, 0, 0}, {2, 1, 1}}, 0, "g2 g0 g2 g0 g2 g0 "},
      {"two probes of one gate, M-mode", {{2, 1, 1}, {0, 0, 0}, {2, 1, 1}}, 1, "M0 g2 M2 g0 M0 g2 "},
      {"second gate not linkable", {{2, 1, 0}, {2, 2, 0}}, 0, "g1 g0 g1 g0 g1 g0 "},
      {"second gate not linkable, M-mode", {{2, 1, 0}, {2, 2, 0}}, 1, "M0 g1 M1 g0 M0 g1 "},
  };
  for (const Case& c : cases) {
    // Without this reset, the gate that the two-probe rows put in slot 2 would still be in use in
    // the rows after them.
    for (DoppGate& r : records_) r = DoppGate{};
    configure(c.gates);
    CurrentParamSpectre.modeM = c.modeM;
    num_spectre_actif = 0;
    mode_focus = 0;
    // The row's text is added to a failure message, since all the rows share this one check.
    EXPECT_EQ(cycle(6), c.visits) << c.what;
  }
}

TEST_F(ActiveGate, ActivePaneIsHighlightedAndAClickOnItChangesNothing) {
  configure({{2, 1, 1}, {2, 2, 1}, {4, 1, 1}});
  showActiveSpectre(0);
  EXPECT_EQ(PtGetLong(paneSpectre[0], Pt_ARG_FILL_COLOR), kActivePaneColour);
  EXPECT_EQ(PtGetLong(paneSpectre[2], Pt_ARG_FILL_COLOR), kPaneColour);
  EXPECT_NE(PtGetLong(paneSpectre[3], Pt_ARG_FILL_COLOR), kPaneColour);  // not in use: left alone

  PhEvent_t ev{};
  ev.type = Ph_EV_BUT_PRESS;
  // This pointer reaches the data of ev itself, so changing buttons later alters the event that
  // info already carries.
  auto* ptr = static_cast<PhPointerEvent_t*>(PhGetData(&ev));
  ptr->buttons = Ph_BUTTON_SELECT;
  PtCallbackInfo_t info{};
  info.event = &ev;
  selectActiveSpectre(paneSpectre[2], nullptr, &info);
  EXPECT_EQ(num_spectre_actif, 2);
  EXPECT_EQ(PtGetLong(paneSpectre[2], Pt_ARG_FILL_COLOR), kActivePaneColour);
  // The gate that was active must lose its colour, not just the new one gain it.
  EXPECT_EQ(PtGetLong(paneSpectre[0], Pt_ARG_FILL_COLOR), kPaneColour);

  ptr->buttons = Ph_BUTTON_MENU;  // the menu button does not select
  selectActiveSpectre(paneSpectre[0], nullptr, &info);
  EXPECT_EQ(num_spectre_actif, 2);
  ptr->buttons = Ph_BUTTON_SELECT;
  // The select button is set again first, so only the unused pane can be the reason for refusing
  // this press.
  selectActiveSpectre(paneSpectre[3], nullptr, &info);  // a pane not in use
  EXPECT_EQ(num_spectre_actif, 2);
}

TEST_F(ActiveGate, HighSpeedGatesShowARedResolutionUnit) {
  configure({{2, 1, 1}, {2, 2, 1}});
  // Only one of two gates is set, so the checks show that the colour is chosen gate by gate.
  records_[1].modeHS = 1;
  showModeHS();
  EXPECT_EQ(PtGetLong(ptLabelUnitResolDopp[0], Pt_ARG_COLOR), 0x000000);
  EXPECT_EQ(PtGetLong(ptLabelUnitResolDopp[1], Pt_ARG_COLOR), 0xB00000);  // a red that reads on the panes
}

}  // namespace
