// The upper pane of the Doppler window drawn for real (headless, or under
// Xvfb): synthetic columns in the ring, drawn live column by column and then
// as a frozen page, checked on screenshots region by region.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/display/envelope_trace.h"
#include "common/display/spectre_image.h"
#include "common/processing/colonne_spectre.h"
#include "diag/exam/proto_model.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/panes/pane_screenshot_fixture.h"
#include "diag/panes/spectre_pane.h"
#include "diag/startup/window_setup.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_widget.h"
#include "platform/gui/testing/screen_png.h"

namespace {

using guitest::Screen;

constexpr int kX = 50, kY = 320;  // pane origin on the screen
constexpr int kLive = 300;        // columns drawn live

class SpectrePaneScreenshot : public PaneScreenshotTest {
 protected:
  void SetUp() override {
    PaneScreenshotTest::SetUp();
    savedLength_ = buff_spectre_length;
    exam_.vessels.emplace_back(create_exam("MCA", SIDE_RIGHT));
    ParamDop& p = exam_.vessels[0]->param;
    p.indiceP = 1;
    p.decalage = 0;
    courbeAff = 1;
    flag_error_386 = 0;
    flag_archive = 0;
    speedDopp = 1;
    buff_spectre_length = BUFF_SPECTRE_SHORT;
    num_last_colonne = 0;
    initRingTables();
    clearRings();
    // Bins 100 .. 139 at full level, forward envelope at 150 in every column.
    for (int c = 0; c < buff_spectre_length; ++c) {
      auto* col = reinterpret_cast<ColonneSpectre*>(bufferOrder[c]);
      for (int k = 100; k < 140; ++k) col->bins[k] = 255;
      col->w(colw::kFwdHeight) = 150;
    }
    ASSERT_NO_FATAL_FAILURE(linkWindow());
    initSpectrePane();
  }
  void TearDown() override {
    fftStarted = 0;
    PaneScreenshotTest::TearDown();
    buff_spectre_length = savedLength_;
    clearRings();
    num_col_aff = 0;
  }

  int savedLength_ = 0;
};

TEST_F(SpectrePaneScreenshot, LiveSweepThenFrozenPage) {
  fftStarted = 1;
  damage_spectre_ok = 0;
  pos_col_aff = 0;
  for (int c = 0; c < kLive; ++c) {
    num_col_aff_acq = c;
    PtDamageWidget(ApWidget("PtRawTopDopp"));
    PtFlush();
  }
  Screen live = shot("tcd_diag_doppler_live.png");
  ASSERT_TRUE(live.ok());
  const int bandY = kY + 255 - 120, emptyY = kY + 255 - 220;
  const uint32_t band = live.at(kX + 150, bandY);
  EXPECT_NE(band, live.at(kX + 150, emptyY));
  EXPECT_EQ(live.at(kX + 250, bandY), band);
  // Past the sweep the pane keeps its background.
  EXPECT_EQ(live.at(kX + 600, bandY), live.at(kX + 600, emptyY));
  EXPECT_EQ(live.at(kX + 200, kY + 256 - 150), kColorEnvelope);

  fftStarted = 0;
  num_col_aff = 0;
  PtDamageWidget(ApWidget("PtRawTopDopp"));
  PtFlush();
  Screen frozen = shot("tcd_diag_doppler_frozen.png");
  ASSERT_TRUE(frozen.ok());
  // The whole page is drawn: the band over the full width, the envelope too.
  for (int x : {kX + 10, kX + 400, kX + 790}) {
    EXPECT_EQ(frozen.at(x, bandY), band) << x;
    EXPECT_NE(frozen.at(x, emptyY), band) << x;
    EXPECT_EQ(frozen.at(x, kY + 256 - 150), kColorEnvelope) << x;
  }
  // The palette bar beside the pane: the band's level at the top, the empty bins' at the bottom.
  EXPECT_EQ(frozen.at(918, kY), band);
  EXPECT_EQ(frozen.at(918, kY + 255), frozen.at(kX + 400, emptyY));
}

}  // namespace
