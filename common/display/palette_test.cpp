/*
 * Checks the palette tables entry by entry, then the loads they cause, by recording what reaches
 * the draw sink. The tables and flag_wrgb are globals shared by the tests, so each test sets the
 * flag and calls buildPalettes() before it looks at anything. The last test draws the spectrum
 * strip through a real widget and reads back its pixels.
 */
#include "common/display/palette.h"

#include <gtest/gtest.h>

#include "common/display/recording_sink.h"

namespace {

class Palettes : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = flag_wrgb; }
  // Rebuilding after the flag is restored keeps the economy table in step with it, as that table
  // depends on the flag.
  void TearDown() override {
    flag_wrgb = saved_;
    buildPalettes();
  }
  int saved_ = 0;
};

TEST_F(Palettes, SpectrumAndModeMSpotEntries) {
  flag_wrgb = 0;
  buildPalettes();
  // The M-mode and economy entries sit on both sides of the range limits, such as 62/63,
  // 126/127/128 and 224/225, where a wrong loop bound would show. M-mode 192 and 193 are equal
  // because one ramp ends at red 20 + 64 x 3.125 = 220 and the next starts there.
  struct Case {
    const uint32_t* table;
    int index;
    uint32_t colour;
  } cases[] = {
      {mypal, 0, 0x00003C},    {mypal, 3, 0x000024},    {mypal, 64, 0x0080FC},
      {mypal, 89, 0x00B2AC},   {mypal, 128, 0x80FC38},  {mypal, 164, 0xFFFF00},
      {mypal, 254, 0xFF0300},  {mypal, 255, 0xFEFEFE},  {mypalM, 0, 0xB8CADE},
      {mypalM, 1, 0x14FFFF},   {mypalM, 2, 0x14FBFF},   {mypalM, 62, 0x141FFF},
      {mypalM, 63, 0x1414FF},  {mypalM, 126, 0x141417}, {mypalM, 127, 0x00003C},
      {mypalM, 128, 0x141414}, {mypalM, 192, 0xDC1414}, {mypalM, 193, 0xDC1414},
      {mypalM, 255, 0xFD743A}, {mypal_eco, 0, 0xFEFEFE}, {mypal_eco, 15, 0xFEFEFE},
      {mypal_eco, 16, 0x000080}, {mypal_eco, 224, 0xFF6500}, {mypal_eco, 225, 0xFC0000},
      {mypal_eco, 254, 0xFC0000}, {mypal_eco, 255, 0x000020},
  };
  for (const Case& c : cases) EXPECT_EQ(c.table[c.index], c.colour) << "entry " << c.index;
}

TEST_F(Palettes, WrgbMixesAQuarterOfTheOtherComponentsAndKeepsTheFixedEntries) {
  flag_wrgb = 1;
  buildPalettes();
  // 0x80FC38: r 128 + 63 + 14, g 252 + 32 + 14 (held at 255), b 56 + 32 + 63.
  EXPECT_EQ(mypal_W[128], 0xCDFF97u);
  EXPECT_EQ(mypal_W[0], 0x00003Cu);    // the mixing would give 0x0F0F3C
  EXPECT_EQ(mypal_W[255], 0xFEFEFEu);  // it would give 0xFFFFFF
  EXPECT_EQ(mypalM_W[0], 0xB8CADEu);
  EXPECT_EQ(mypalM_W[127], 0x00003Cu);
  EXPECT_EQ(getColorRed(), mypal_W[254]);
  // Mixing turns 0xFF0300 into 0xFF423F: red is held at 255, green is 3 + 63 and blue 0 + 63.
  EXPECT_NE(getColorRed(), 0xFF0300u);
  EXPECT_EQ(getColorGreen(), mypal_W[128]);
  EXPECT_EQ(getColorYellow(), mypal_W[164]);
  EXPECT_EQ(mypal_eco[100], mypal_W[100]);  // economy follows the table in use
}

TEST_F(Palettes, MarkerColoursWithoutWrgb) {
  flag_wrgb = 0;
  buildPalettes();
  EXPECT_EQ(getColorRed(), 0xFF0300u);
  EXPECT_EQ(getColorGreen(), 0x80FC38u);
  EXPECT_EQ(getColorYellow(), 0xFFFF00u);
}

TEST_F(Palettes, LoadsTheTableInUseThenTheEconomyOne) {
  display::RecordingSink sink;
  // Declared after the sink, so it is destroyed before the sink it refers to.
  display::ScopedDrawSink scoped(sink);
  struct Case {
    int wrgb, eco;
    std::vector<const uint32_t*> loads;
  } cases[] = {
      {0, 0, {mypal}},
      {0, 1, {mypal, mypal_eco}},
      {1, 0, {mypal_W}},
  };
  for (const Case& c : cases) {
    flag_wrgb = c.wrgb;
    buildPalettes();
    // Drops the calls of the previous case, so that the count below covers one load sequence.
    sink.clear();
    setPaletteSpectre(c.eco);
    // Has to stop the test on a mismatch, since the loop below indexes calls by the expected
    // count.
    ASSERT_EQ(sink.calls.size(), c.loads.size());
    for (size_t i = 0; i < c.loads.size(); ++i)
      EXPECT_EQ(sink.calls[i].palette, std::vector<uint32_t>(c.loads[i], c.loads[i] + 256));
  }
  // No rebuild is needed here: the last case already built the WRGB tables with the flag at 1.
  flag_wrgb = 1;
  sink.clear();
  setPaletteMMode();
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].palette[1], mypalM_W[1]);
}

}  // namespace

#include "common/display/palette_strip.h"
#include "platform/gui/photon.h"

namespace {

TEST_F(Palettes, StripShowsIndex255AtTheTopDownTo0) {
  setenv("TCD_HEADLESS", "1", 1);
  PtInit(nullptr);
  flag_wrgb = 0;
  buildPalettes();
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  PhArea_t area{{5, 7}, {35, 256}};
  PtArg_t arg;
  PtSetArg(&arg, Pt_ARG_AREA, &area, 0);
  PtWidget_t* raw = PtCreateWidget(PtRaw, win, 1, &arg);
  display::RecordingSink sink;
  {
    // The inner block ends the redirection before the recorded calls are examined.
    display::ScopedDrawSink scoped(sink);
    drawPalette(raw, nullptr);
  }
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls.front().kind, display::DrawCall::Palette);
  EXPECT_EQ(sink.calls.front().palette[255], 0xFEFEFEu);  // the spectrum table, not the economy one
  const auto images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x1, 5);
  EXPECT_EQ(images[0].y1, 7);
  EXPECT_EQ(images[0].x2, 36);
  EXPECT_EQ(images[0].y2, 256);
  EXPECT_EQ(images[0].pixels[0], 255);
  EXPECT_EQ(images[0].pixels[35], 255);
  // Rows are 36 pixels apart, the strip's own width, and row r holds index 255 - r: row 100 gives
  // 155, row 255 gives 0.
  EXPECT_EQ(images[0].pixels[36 * 100], 155);
  EXPECT_EQ(images[0].pixels[36 * 255 + 10], 0);
  PtDestroyWidget(win);
}

}  // namespace
