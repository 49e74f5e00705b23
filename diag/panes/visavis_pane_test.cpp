// The contralateral pane drawn for real (headless, or under Xvfb): a stored
// partner vessel with a band of spectrum, an envelope and a marker, checked
// on the screenshot region by region; grey without an acquired partner.
#include "diag/panes/visavis_pane.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/display/palette.h"
#include "common/display/spectre_image.h"
#include "common/display/stored_trace.h"
#include "diag/exam/proto_model.h"
#include "diag/panes/pane_screenshot_fixture.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_widget.h"
#include "platform/gui/testing/screen_png.h"

namespace {

using guitest::Screen;

class VisavisScreenshot : public PaneScreenshotTest {
 protected:
  void SetUp() override {
    PaneScreenshotTest::SetUp();
    for (int side : {SIDE_RIGHT, SIDE_LEFT}) exam_.vessels.emplace_back(create_exam("MCA", side));
    exam_.vessels[0]->visavis = exam_.vessels[1].get();
    exam_.vessels[1]->visavis = exam_.vessels[0].get();
    ASSERT_NO_FATAL_FAILURE(linkWindow());
    initVisavisPane();
  }
  void TearDown() override {
    PaneScreenshotTest::TearDown();
    flag_archive = 0;
  }
  // The partner acquired: bins 40 .. 79 at full level, forward envelope at
  // bin 120 (baseline 0), one first-kind marker at column 500.
  void storePartner() {
    Vessel& v = *exam_.vessels[1];
    v.v.acquired = 1;
    v.param.indiceP = 1;
    v.param.courbe_aff = 1;
    v.param.decalage = 0;
    v.blocks.assign(NB_BLOCKS_VESSEL, SpectrumBlock{});
    for (SpectrumBlock& b : v.blocks) {
      auto* bins = reinterpret_cast<uint8_t*>(b.w);
      for (int k = 40; k < 80; ++k) bins[k] = 255;
      b.w[129] = 120;
    }
    v.blocks[500].w[133] = 200;
  }
  // The lower pane drawn again, then the screen.
  Screen shot(const char* name) {
    PtDamageWidget(ApWidget("PtRawBottomDopp"));
    PtFlush();
    return PaneScreenshotTest::shot(name);
  }
};

constexpr int kX = 50, kY = 20;  // pane origin on the screen

TEST_F(VisavisScreenshot, GreyWithoutAnAcquiredPartner) {
  Screen s = shot("tcd_diag_visavis_none.png");
  ASSERT_TRUE(s.ok());
  for (int x : {kX, kX + 400, kX + 799}) EXPECT_EQ(s.at(x, kY + 128), kColorNoVisavis) << x;
  exam_.vessels[0]->visavis = nullptr;
  storePartner();  // acquired but not paired: still grey
  Screen s2 = shot("tcd_diag_visavis_unpaired.png");
  EXPECT_EQ(s2.at(kX + 400, kY + 128), kColorNoVisavis);
}

TEST_F(VisavisScreenshot, StoredPartnerSpectrumEnvelopeAndMarker) {
  storePartner();
  Screen s = shot("tcd_diag_visavis.png");
  ASSERT_TRUE(s.ok());
  // The band (bins 40 .. 79, full height) differs from the empty bins and the grey.
  const uint32_t band = s.at(kX + 100, kY + 255 - 60);
  const uint32_t empty = s.at(kX + 100, kY + 255 - 200);
  EXPECT_NE(band, empty);
  EXPECT_NE(band, kColorNoVisavis);
  EXPECT_NE(empty, kColorNoVisavis);
  EXPECT_EQ(s.at(kX + 700, kY + 255 - 60), band);
  // Envelope: a flat line at 256 - 120 in the dark background's colour.
  EXPECT_EQ(s.at(kX + 300, kY + 256 - 120), kColorEnvelopeDarkBg);
  // The first-kind marker at column 500, 200 bins up: its red shaft above the point.
  EXPECT_EQ(s.at(kX + 500, kY + 256 - 200 - 6), getColorRed());
  // Outside the pane the window is untouched.
  EXPECT_EQ(s.at(kX - 10, kY + 128), 0xC0C0C0u);
}

}  // namespace
