// The Doppler window of the real tcddiag program on the simulated board: the
// live spectrum with its labels and indices, the frozen page, and the stored
// contralateral vessel in the lower pane, read back through the test driver
// and checked on screenshots region by region.
#include <gtest/gtest.h>

#include "common/display/envelope_trace.h"
#include "common/display/stored_trace.h"
#include "diag/panes/visavis_pane.h"
#include "diag/tests/doppler_window_fixture.h"

namespace {

using namespace doppler_window;

// The six index panes from y0: a caption in the title strip and a value.
void expectIndexPanes(const Screen& s, int y0, const char* what) {
  for (int k = 0; k < 6; ++k) {
    const int y = y0 + k * kIndexH;
    const uint32_t fill = s.at(kIndexX + 104, y + 30);
    EXPECT_GT(count(s, kIndexX + 2, y + 1, 100, 14, fill, false), 20) << what << ": no caption in pane " << k;
    EXPECT_GT(count(s, kIndexX + 2, y + 20, 48, 18, fill, false), 10) << what << ": no value in pane " << k;
  }
}

TEST_F(DopplerWindowProgram, LiveFrozenAndContralateral) {
  {
    Program p(root_, {"1", "Carotid"});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    waitColumns(p, 600);
    // The settings of the vessel and its index captions.
    EXPECT_EQ(p.driver("get PtLabelInstruDopp text_string"), "ok Transcranial 2MHz");
    EXPECT_EQ(p.driver("get PtLabelVaisseauDopp text_string"), "ok MCA");
    EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Right");
    EXPECT_EQ(p.driver("get PtLabelUnitResolDopp text_string"), "ok cm/s");
    EXPECT_EQ(p.driver("get PtPaneIndice0 title"), "ok Vs (cm/s)");
    EXPECT_EQ(p.driver("get PtPaneIndice5 title"), "ok H.R (BPM)");
    // The partner is not acquired: its name shows, its values do not.
    EXPECT_EQ(p.driver("get PtLabelSideVaVDopp text_string"), "ok Left");
    EXPECT_EQ(p.driver("get PtGaugeGainVaVDopp realized"), "ok 0");
    Screen live(shot(p, "tcd_tcddiag_live.png"));
    ASSERT_TRUE(live.ok());
    // The sweep has drawn spectrum and envelope on the left; the lower pane is grey.
    EXPECT_GT(count(live, kTopX, kTopY, 200, kPaneH, kColorEnvelope), 100);
    EXPECT_EQ(count(live, kTopX, kBotY, kPaneW, kPaneH, kColorNoVisavis), kPaneW * kPaneH);
    expectIndexPanes(live, kIndexY, "live");
    // Hidden contralateral panes and labels leave the window's grey.
    EXPECT_EQ(count(live, kIndexX, kIndexVaVY, 108, 6 * kIndexH - 2, 0xC0C0C0), 108 * (6 * kIndexH - 2));

    // Freeze.
    EXPECT_EQ(p.driver("key space"), "ok");
    Screen frozen(shot(p, "tcd_tcddiag_frozen.png"));
    ASSERT_TRUE(frozen.ok());
    // The whole last page: envelope up to the right edge, indices over the page.
    EXPECT_GT(count(frozen, kTopX + kPaneW - 200, kTopY, 200, kPaneH, kColorEnvelope), 100);
    EXPECT_NE(p.driver("get PtLabelValIndice0 text_string"), "ok -----");
    EXPECT_EQ(p.driver("get PtLabelValIndiceN0 text_string"), "ok -----");  // reverse direction off

    // Save & Next: the right artery is stored, the left one acquired with
    // the right one as its stored partner in the lower pane.
    EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    waitColumns(p, 600);
    EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Left");
    EXPECT_EQ(p.driver("get PtPaneIndice2 title"), "ok Vm (cm/s)");
    EXPECT_EQ(p.driver("get PtLabelVisaVisDopp text_string"), "ok MCA");
    EXPECT_EQ(p.driver("get PtLabelSideVaVDopp text_string"), "ok Right");
    EXPECT_EQ(p.driver("get PtLabelInstruVaVDopp text_string"), "ok Transcranial 2MHz");
    EXPECT_EQ(p.driver("get PtPaneIndiceVaV0 title"), "ok Vs(cm/s)");
    EXPECT_NE(p.driver("get PtLabelValIndiceVaV0 text_string"), "ok ---");
    EXPECT_EQ(p.driver("get PtLabelValIndiceVaVN0 text_string"), "ok ---");
    EXPECT_EQ(p.driver("get PtGaugeGainVaVDopp realized"), "ok 1");
    Screen pair(shot(p, "tcd_tcddiag_live_contralateral.png"));
    ASSERT_TRUE(pair.ok());
    // The partner's stored page: its envelope in the right part of the lower
    // pane (its acquired columns end the page), and no resolution mark where
    // they begin.
    EXPECT_GT(count(pair, kTopX + kPaneW - 300, kBotY, 300, kPaneH, kColorEnvelopeDarkBg), 100);
    for (int x = kTopX; x < kTopX + kPaneW; ++x)
      EXPECT_LT(count(pair, x, kBotY, 1, kPaneH, 0xFEFEFE), kPaneH / 2) << "vertical line at x " << x;
    expectIndexPanes(pair, kIndexY, "live");
    expectIndexPanes(pair, kIndexVaVY, "contralateral");

    EXPECT_EQ(p.driver("key space"), "ok");
    Screen pairFrozen(shot(p, "tcd_tcddiag_frozen_contralateral.png"));
    ASSERT_TRUE(pairFrozen.ok());
    EXPECT_GT(count(pairFrozen, kTopX + kPaneW - 200, kTopY, 200, kPaneH, kColorEnvelope), 100);
    EXPECT_GT(count(pairFrozen, kTopX + kPaneW - 300, kBotY, 300, kPaneH, kColorEnvelopeDarkBg), 100);
    end(p);
  }
}

}  // namespace
