// Test helper: the monitoring window of the program's resources, opened
// without its set-up, with the trend zone's tables pointed at it and the
// trend state of a frozen recording of `columns` columns.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "monitor/state/draw_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/state/archive_state.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/trends/trend_callbacks.h"
#include "monitor/state/trend_slots.h"
#include "monitor/labels/clock_label.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/window/analog_module.h"
#include "monitor/window/window_callbacks.h"
#include "monitor/window/window_widgets.h"
#include "platform/gui/photon.h"

namespace trend_test {

inline void loadTrendResources() {
  static const bool loaded = [] {
    monitor_test::initHeadlessGui();
    registerTrendCallbacks();
    registerWindowCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/trend_dialogs.json");
    return true;
  }();
  (void)loaded;
  // Loaded each time: a test's own stand-in "monitoring" window, loaded
  // since, would otherwise be the one linked.
  ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json");
}

// Columns a stubbed analysis pass was asked for, in order.
inline std::vector<int>& passedColumns() {
  static std::vector<int> columns;
  return columns;
}
inline void recordColumn(int c) { passedColumns().push_back(c); }

class TrendZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadTrendResources();
    monitor_test::forgetEarlierPanes();
    window_ = ApLinkWindow(nullptr, "monitoring");
    ASSERT_NE(window_, nullptr);
    initWidgetPointers();
    passedColumns().clear();
    setTrendColumnPass(recordColumn);
    saved_.keep(TrendIndexList, tab_trend, nb_buffer_file, nb_col_env, num_colonne, trend_time, val_time_current,
                bufferFill, file_mode, num_col_aff);
    std::memset(TrendIndexList, 0, sizeof TrendIndexList);
    std::memset(tab_trend, 0, sizeof tab_trend);
    saved_.set(fftStarted, 0);
    saved_.set(fftTimerStarted, 0);
    saved_.set(flag_window, 0);
    saved_.set(flag_monitoring, 1);
    saved_.set(flag_embole, 0);
    saved_.set(flag_event, 0);
    saved_.set(flag_time, 1);
    saved_.set(trend_flag, 0);
    saved_.set(trend_speed, 1);
    saved_.set(speedDopp, 1);
    saved_.set(raw_w, 334);
    saved_.set(num_last_colonne, 0);
    saved_.set(num_current_buffer, -1);
  }
  void TearDown() override {
    setTrendColumnPass(nullptr);
    if (window_) PtDestroyWidget(window_);
    // The tables pointed into the window just destroyed.
    for (PtWidget_t** table : {ptTrendIndex, ptTrendZoom, ptNumericFloatIndex, ptPaneInputIndex, ptProgressInput,
                               ptLabelInputMin, ptLabelInputMax, ptLabelInputValue, ptProgressInputPlus,
                               ptProgressInputMoins})
      for (int i = 0; i < 4; ++i) table[i] = nullptr;
    for (PtWidget_t*& w : ptLabelTrendIndexScale) w = nullptr;
    saved_.restore();
  }
  // Slot k in use on gate g, entry e, with the scale lo .. hi.
  static void useSlot(int k, int g, int e, double lo, double hi) {
    TrendIndex& s = TrendIndexList[k];
    s.inUse = 1;
    s.num_spectre = g;
    s.entry = e;
    s.direction = 1;
    s.scaleMin = lo;
    s.scaleMax = hi;
  }
  PtWidget_t* window_ = nullptr;
  monitor_test::SavedGlobals saved_;
};

}  // namespace trend_test
