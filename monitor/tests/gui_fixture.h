// Test helper: the widget layer (headless, unless TCD_TEST_DISPLAY=1 asks
// for the real display, as the run under Xvfb does) with the monitoring program's pane
// databases and a small stand-in for the monitoring window (a PtPaneAcq in
// a 1024 x 750 window), loaded once per test program.
#pragma once
#include <cstdlib>

#include "monitor/state/pane_widgets.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/state/window_tables.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace monitor_test {

// The spectrum panes, trend zone, index labels and modules of an earlier
// test's window are gone with it: what draws finds none of theirs.
inline void forgetEarlierPanes() {
  clearSpectrePaneArrays();
  ptPaneHisto = ptLineIntensity = ptLabelNbEmb1 = ptLabelNbEmb2 = nullptr;
  ptLabelNbEmboleR = ptLabelNbEmboleL = ptLabelNbEmboleTot = nullptr;
  for (PtWidget_t*& w : ptRect_R) w = nullptr;
  for (PtWidget_t*& w : ptRect_L) w = nullptr;
  for (PtWidget_t*& w : ptLabelIntEmb) w = nullptr;
  for (PtWidget_t** table : {ptTrendIndex, ptTrendZoom, ptNumericFloatIndex, ptNumericFloatMin, ptNumericFloatMax,
                             ptPaneInputIndex, ptProgressInput, ptLabelInputMin, ptLabelInputMax, ptLabelInputValue})
    for (int i = 0; i < 4; ++i) table[i] = nullptr;
  for (PtWidget_t*& w : ptLabelTrendIndexScale) w = nullptr;
  for (PtWidget_t*& w : ptLabelIndice) w = nullptr;
  for (PtWidget_t*& w : ptLabelIndiceN) w = nullptr;
}

// Once per test program the widget layer and the databases; at each call what
// earlier tests left of their windows and alerts forgotten.
inline void initHeadlessGui() {
  forgetEarlierPanes();
  // An answer an earlier test queued for an alert that never came is not
  // this test's.
  td::dropAnswers();
  static const bool ready = [] {
    const char* real = getenv("TCD_TEST_DISPLAY");
    if (real == nullptr || real[0] != '1') setenv("TCD_HEADLESS", "1", 1);
    setenv("ABLANG", "en_US", 1);
    PtInit(nullptr);
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/spectre_panes.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/logo_dbase.json");
    ApLoadResources(TCD_SOURCE_DIR "/monitor/tests/resources/monitoring_test.json");
    return true;
  }();
  (void)ready;
}

// Opens the stand-in window; its PtPaneAcq is then ApWidget("PtPaneAcq").
inline PtWidget_t* openTestMonitoringWindow() {
  initHeadlessGui();
  return ApLinkWindow(nullptr, "test_monitoring");
}

}  // namespace monitor_test
