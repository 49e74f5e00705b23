#include "monitor/display/monitor_dialogs.h"

#include <gtest/gtest.h>

#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/presentation_return.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/state/gate_globals.h"

namespace {

void markAllDrawn() {
  for (int& ok : damage_spectre_ok) ok = 1;
  for (int& ok : damage_modeM_ok) ok = 1;
}

// A menu or dialog closed over the panes leaves them their image: no view
// starts a new, black sweep.
TEST(DamageWindowDoppler, KeepsTheImageOfEveryView) {
  struct Case {
    int preview, modeM;
    int spectreOk, modeMOk;
  } cases[] = {
      {0, 0, 1, 1},
      {0, 1, 1, 1},
      {1, 1, 1, 1},  // the preview page covers the window
  };
  const int savedPreview = flag_preview;
  const int savedModeM = CurrentParamSpectre.modeM;
  for (const Case& c : cases) {
    flag_preview = c.preview;
    CurrentParamSpectre.modeM = c.modeM;
    markAllDrawn();
    damageWindowDoppler();
    for (int g = 0; g < 4; ++g) EXPECT_EQ(damage_spectre_ok[g], c.spectreOk) << c.preview << c.modeM;
    for (int u = 0; u < 2; ++u) EXPECT_EQ(damage_modeM_ok[u], c.modeMOk) << c.preview << c.modeM;
  }
  flag_preview = savedPreview;
  CurrentParamSpectre.modeM = savedModeM;
}

}  // namespace
