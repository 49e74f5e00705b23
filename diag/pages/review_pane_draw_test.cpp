/*
 * Draws stored vessels into a recording sink and checks the line calls that come out, then checks
 * the text of the speed cursor against the resolution tables. The fixture supplies one acquired
 * vessel with identical stored columns; each test alters a field or some blocks, draws, and
 * filters the recorded lines by look. A test that draws more than once clears the sink when it
 * needs only the latest lines.
 */
#include "diag/pages/review_pane_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "common/display/recording_sink.h"
#include "common/display/spectre_image.h"
#include "common/processing/colonne_spectre.h"
#include "devlib/board_tables.h"

namespace {

using display::DrawCall;
using display::RecordingSink;

constexpr display::DrawPoint kOrigin{40, 30};

// An acquired vessel whose stored columns (288 on) hold a zero line, the
// resolution `resol` and the forward envelope `env`.
class ReviewPaneDraw : public ::testing::Test {
 protected:
  ReviewPaneDraw() {
    vessel.v.acquired = 1;
    vessel.blocks.assign(NB_BLOCKS_VESSEL, SpectrumBlock{});
    vessel.param.indiceP = 1;
    vessel.param.courbe_aff = 1;
    for (int i = FIRST_BLOCK_STORED; i < NB_BLOCKS_VESSEL; ++i) {
      // One non-zero word among the first 128 makes the pane code count the block as holding a
      // column; without it the resolution word would not be looked at.
      vessel.blocks[i].w[0] = 1;
      vessel.blocks[i].w[colw::kResolution] = 5;
      vessel.blocks[i].w[129] = 100;
    }
    flag_resol_monit_OK = 1;
  }
  std::vector<DrawCall> envelope() const {
    std::vector<DrawCall> out;
    // Envelope segments are told from the other recorded lines by their width of 2 and their white
    // colour.
    for (const DrawCall& c : sink.lines())
      if (c.width == 2 && c.colour == 0xFFFFFF) out.push_back(c);
    return out;
  }
  // Resolution-change lines: vertical, 256 pixels down from the origin's row.
  std::vector<int> changeLines() const {
    std::vector<int> xs;
    for (const DrawCall& c : sink.lines())
      if (c.x1 == c.x2 && c.y1 == kOrigin.y && c.y2 - c.y1 >= 255) xs.push_back(c.x1);
    return xs;
  }
  Vessel vessel;
  RecordingSink sink;
  // Declared after the sink, so it is destroyed first and the redirection never outlasts the sink
  // it refers to.
  display::ScopedDrawSink scoped{sink};
};

TEST_F(ReviewPaneDraw, NotAcquiredDrawsNothing) {
  vessel.v.acquired = 0;
  drawStoredVesselPane(vessel, kOrigin, 0);
  EXPECT_TRUE(sink.lines().empty());
  EXPECT_TRUE(sink.images().empty());
}

TEST_F(ReviewPaneDraw, EnvelopeAtHalfHeightByBaselineClampedAt255) {
  struct Case {
    // The rows fit (256 - min(255, word + 2 * baseline)) / 2 below the origin: 156 / 2 = 78, then
    // 92 / 2 = 46, and for 250 + 64, held at 255, 1 / 2 = 0.
    int baseline, word, y;
  } cases[] = {{0, 100, kOrigin.y + 78}, {32, 100, kOrigin.y + 46}, {32, 250, kOrigin.y + 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baseline * 1000 + c.word);
    sink.clear();
    vessel.param.decalage = static_cast<uint8_t>(c.baseline);
    for (int i = FIRST_BLOCK_STORED; i < NB_BLOCKS_VESSEL; ++i) vessel.blocks[i].w[129] = static_cast<uint16_t>(c.word);
    drawStoredVesselPane(vessel, kOrigin, 0);
    const auto lines = envelope();
    // Blocks 288 to 799 taken two at a time give 256 segments, one for each pixel column.
    ASSERT_EQ(lines.size(), 256u);
    // The first segment comes up from the empty column before the image.
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].y2, c.y) << k;
      if (k > 0) EXPECT_EQ(lines[k].y1, c.y) << k;
    }
    // One pixel per two columns from the origin.
    EXPECT_EQ(lines.front().x2, kOrigin.x);
    EXPECT_EQ(lines.back().x2, kOrigin.x + 255);
  }
}

TEST_F(ReviewPaneDraw, NoDirectionFlagNoEnvelope) {
  vessel.param.indiceP = 0;
  drawStoredVesselPane(vessel, kOrigin, 0);
  EXPECT_TRUE(envelope().empty());
}

TEST_F(ReviewPaneDraw, ResolutionLinesOnlyAtChangesAtHalfTheirOffset) {
  // The first block's byte 270 is an envelope word: no line comes of it.
  vessel.blocks[0].w[135] = 9;
  drawStoredVesselPane(vessel, kOrigin, 0);
  EXPECT_TRUE(changeLines().empty());

  sink.clear();
  for (int i = 400; i < NB_BLOCKS_VESSEL; ++i) vessel.blocks[i].w[colw::kResolution] = 6;
  // Overwrites the tail of the previous loop, so the resolutions run 5, 6, 4 and the two changes
  // fall 56 and 156 pixels from the origin.
  for (int i = 600; i < NB_BLOCKS_VESSEL; ++i) vessel.blocks[i].w[colw::kResolution] = 4;
  drawStoredVesselPane(vessel, kOrigin, 0);
  EXPECT_EQ(changeLines(), (std::vector<int>{kOrigin.x + (400 - 288) / 2, kOrigin.x + (600 - 288) / 2}));

  sink.clear();
  // The blocks still hold both changes, so only the flag can account for the missing lines.
  flag_resol_monit_OK = 0;
  drawStoredVesselPane(vessel, kOrigin, 0);
  EXPECT_TRUE(changeLines().empty());
}

// The resolution tables are globals: a test that switches to the old ones
// puts the former ones back.
struct ResolutionTablesGuard {
  float resol[NB_RESOLUTION];
  int32_t prf[NB_RESOLUTION];
  int32_t sr[NB_RESOLUTION];
  ResolutionTablesGuard() {
    std::copy(std::begin(tab_resol), std::end(tab_resol), resol);
    std::copy(std::begin(tab_PRF), std::end(tab_PRF), prf);
    std::copy(std::begin(tab_SR), std::end(tab_SR), sr);
  }
  // Runs on every way out of the test, including the early return of a failed ASSERT_GT, so later
  // tests find the former tables.
  ~ResolutionTablesGuard() {
    std::copy(std::begin(resol), std::end(resol), tab_resol);
    std::copy(std::begin(prf), std::end(prf), tab_PRF);
    std::copy(std::begin(sr), std::end(sr), tab_SR);
  }
};

TEST(ReviewPaneCursor, VelocityByTheCosineOfTheAngle) {
  // Must stand before initTabResolution, or the guard would save the tables already switched.
  const ResolutionTablesGuard tables;
  initTabResolution(0);
  ParamDop p{};
  p.probefrequency = 2;
  p.resolcode = 5;
  p.type_resol = 2;
  p.decalage = 10;
  char text[24];
  auto at = [&](int angle) {
    p.angle = static_cast<int8_t>(angle);
    // 110 pixels up with the baseline at 10 is 100 steps above zero speed.
    speedCursorText(p, 110, text, sizeof text);
    return std::atof(text);
  };
  const double straight = at(0);
  ASSERT_GT(straight, 0.0);
  // The cosine of 60 degrees is 0.5, which doubles the speed. The values are read back from
  // rounded text, hence the tolerance.
  EXPECT_NEAR(at(60), 2 * straight, 1.0);
  EXPECT_NEAR(at(90), straight, 0.5);  // no correction where the cosine counts as 0
  // A cursor on the baseline is (10 - 10) steps high, so it reads zero whatever the step.
  speedCursorText(p, 10, text, sizeof text);
  EXPECT_STREQ(text, "0");
  p.type_resol = 0;
  speedCursorText(p, 10 + 50, text, sizeof text);
  // With type_resol 0 the text is in kHz with one decimal. The angle is still 90 from the last
  // call of the lambda, and the expected value has no angle term.
  EXPECT_EQ(std::string(text), [&] {
    char expected[24];
    std::snprintf(expected, sizeof expected, "%1.1f", 50 * 2.0f * tab_resol[5] / 1000.0f);
    return std::string(expected);
  }());
}

}  // namespace
