// The stored block table of a frozen vessel: one block per speedDopp columns
// of the displayed window in time order, the ring end, zero blocks where no
// column reaches, the marker back-references and the reuse of the table.
#include <gtest/gtest.h>

#include <cstring>

#include "diag/acquisition/vessel_acquisition.h"
#include "diag/tests/acquisition_fixture.h"

namespace {

class DiagBlocks : public AcquisitionFixture {
 protected:
  // Every processed ring column carries its ring index in bins 0-1, which
  // are block word 0.
  void numberRing() {
    for (int r = 0; r < buff_spectre_length; ++r) {
      ColonneSpectre& col = fft(r);
      std::memset(&col, 0, sizeof col);
      col.bins[0] = static_cast<uint8_t>(r & 0xFF);
      col.bins[1] = static_cast<uint8_t>(r >> 8);
    }
  }
  static ColonneSpectre& ordered(int c) { return *reinterpret_cast<ColonneSpectre*>(bufferOrder[c]); }
  static bool zero(const SpectrumBlock& b) {
    for (uint16_t w : b.w)
      if (w) return false;
    return true;
  }
};

TEST_F(DiagBlocks, OneBlockPerSpeedColumnsFromTheDisplayedWindow) {
  struct Case {
    int speedCode, speed;
    int columns;  // ring index at the freeze
    bool wrapped;
    int firstShown;
    int made;  // blocks with a column
  };
  const Case cases[] = {
      {0, 1, 1000, false, 3000, 800},   // before the first wrap: the last 1000 columns are valid
      {10, 2, 500, true, 2400, 800},    // wrapped ring, window of 1600 columns at its end
      {20, 4, 3999, true, 800, 800},    // 3200 columns make 800 blocks
      {30, 8, 100, true, 0, 500},       // a 6400-column window passes the 4000-column ring
      {0, 1, 0, true, 3500, 500},       // window started 500 columns before the ring end
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.speed);
    numberRing();
    num_colonne = k.columns;
    bufferFill = k.wrapped ? 1 : 0;
    setbufferOrder();
    EXPECT_EQ(num_last_colonne, k.wrapped ? 0 : buff_spectre_length - k.columns);
    param().speed = static_cast<uint8_t>(k.speedCode);
    setSpeedDopp(param().speed);
    ASSERT_EQ(speedDopp, k.speed);
    num_col_aff = k.firstShown;

    const std::vector<SpectrumBlock>& blocks = saveImageinProto(&vessel());
    ASSERT_EQ(blocks.size(), static_cast<size_t>(NB_BLOCKS_VESSEL));
    for (int b = 0; b < k.made; ++b) {
      const int time = k.firstShown + b * k.speed;
      const int ring = (k.columns + time) % buff_spectre_length;
      ASSERT_EQ(blocks[b].w[0], ring) << b;
    }
    for (int b = k.made; b < NB_BLOCKS_VESSEL; ++b) ASSERT_TRUE(zero(blocks[b])) << b;
  }
}

TEST_F(DiagBlocks, BeatMarkersPointBackIntoEarlierBlocks) {
  for (int speed : {1, 2, 4, 8}) {
    SCOPED_TRACE(speed);
    numberRing();
    num_colonne = 0;
    bufferFill = 1;
    setbufferOrder();
    speedDopp = speed;
    num_col_aff = 100;
    // A forward beat at the start of block 10, its peak 3 blocks and its
    // end-diastole 5 blocks back (a zero height is stored as 1); the reverse
    // the same at block 20.
    const int beat = 100 + 10 * speed;
    ordered(beat).w(colw::kFwdBeatFlag) = 1;
    ordered(beat).w(colw::kFwdSysDist) = static_cast<uint16_t>(3 * speed);
    ordered(beat).w(colw::kFwdEndDist) = static_cast<uint16_t>(5 * speed);
    ordered(beat - 3 * speed).w(colw::kFwdHeight) = 111;
    const int rbeat = 100 + 20 * speed;
    ordered(rbeat).w(colw::kRevBeatFlag) = 1;
    ordered(rbeat).w(colw::kRevSysDist) = static_cast<uint16_t>(2 * speed);
    ordered(rbeat).w(colw::kRevEndDist) = static_cast<uint16_t>(4 * speed);
    ordered(rbeat - 2 * speed).w(colw::kRevHeight) = 77;
    ordered(rbeat - 4 * speed).w(colw::kRevHeight) = 55;
    // A beat whose peak lies before the window points at no block.
    ordered(101).w(colw::kFwdBeatFlag) = 1;
    ordered(101).w(colw::kFwdSysDist) = 50;
    ordered(101).w(colw::kFwdEndDist) = 60;
    ordered(101 - 50).w(colw::kFwdHeight) = 99;

    const std::vector<SpectrumBlock>& blocks = saveImageinProto(&vessel());
    EXPECT_EQ(blocks[7].w[133], 111);
    EXPECT_EQ(blocks[5].w[134], 1);
    EXPECT_EQ(blocks[18].w[137], 77);
    EXPECT_EQ(blocks[16].w[128], 55);
    int marked = 0;
    for (const SpectrumBlock& b : blocks) marked += (b.w[133] != 0) + (b.w[134] != 0) + (b.w[137] != 0);
    EXPECT_EQ(marked, 3);
  }
}

TEST_F(DiagBlocks, StoringAgainReusesTheTableAndLeavesNoStaleBlocks) {
  numberRing();
  num_colonne = 0;
  bufferFill = 1;
  setbufferOrder();
  speedDopp = 1;
  num_col_aff = 0;
  const SpectrumBlock* table = saveImageinProto(&vessel()).data();
  EXPECT_FALSE(zero(vessel().blocks[799]));
  num_col_aff = buff_spectre_length - 100;  // only 100 columns this time
  const std::vector<SpectrumBlock>& again = saveImageinProto(&vessel());
  EXPECT_EQ(again.data(), table);
  EXPECT_EQ(again.size(), static_cast<size_t>(NB_BLOCKS_VESSEL));
  EXPECT_EQ(again[0].w[0], buff_spectre_length - 100);
  for (int b = 100; b < NB_BLOCKS_VESSEL; ++b) ASSERT_TRUE(zero(again[b])) << b;
}

}  // namespace
