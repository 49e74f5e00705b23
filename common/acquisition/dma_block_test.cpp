/*
 * Feeds hand-built column blocks to dma::parseColumnBlock and checks which records it accepts,
 * which faults it notes and where the returned views point. BlockBuilder appends records with
 * matching sizes and can then declare a false total; present() and faults() turn the parsed view
 * into short strings that the table compares. The views point into the block's own bytes, so the
 * buffer has to outlive the ColumnView.
 */
#include "common/acquisition/dma_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a block: records appended in order; total defaults to the real size.
struct BlockBuilder {
  // Starts with the 4 header bytes. buffer() puts the total in bytes 2 and 3, low byte first;
  // bytes 0 and 1 stay zero because the parser ignores them.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(4, 0);
  int totalOverride = -1;

  // The data counts up from fill and wraps at 256, so the first data byte equals fill and tells
  // the tests which record a view points at.
  BlockBuilder& rec(uint16_t tag, int size, uint8_t fill = 0x5A) {
    bytes.push_back(tag & 0xFF);
    bytes.push_back(tag >> 8);
    bytes.push_back(size & 0xFF);
    bytes.push_back((size >> 8) & 0xFF);
    for (int i = 0; i < size; ++i) bytes.push_back(uint8_t(fill + i));
    return *this;
  }
  BlockBuilder& total(int t) {
    totalOverride = t;
    return *this;
  }
  // The DMA buffer: always 2048 bytes readable, the rest zero.
  std::vector<uint8_t> buffer() const {
    std::vector<uint8_t> b(bytes);
    int t = totalOverride >= 0 ? totalOverride : int(b.size());
    b[2] = t & 0xFF;
    b[3] = (t >> 8) & 0xFF;
    if (b.size() < 2048) b.resize(2048, 0);
    return b;
  }
};

// The builder is taken by value and returned, so calls can be nested to chain two units. The
// parser does not check the low tag byte; it assigns units by the order of the records.
BlockBuilder unitRecords(BlockBuilder b, int unit, int sound = 400) {
  return b.rec(0x2000 | unit, 256).rec(0x2100 | unit, 256).rec(0x3000 | unit, 32).rec(0x4000 | unit, sound);
}

// Present records in a fixed order, e.g. "A S00 S01 M0 W0 S10 S11 M1 W1".
std::string present(const dma::ColumnView& v) {
  // Presence depends on the data pointer alone, so an accepted record of size 0 would also be
  // listed.
  std::string s;
  auto add = [&](bool p, const char* name) {
    if (!p) return;
    if (!s.empty()) s += ' ';
    s += name;
  };
  add(v.analog.present(), "A");
  const char* names[2][4] = {{"S00", "S01", "M0", "W0"}, {"S10", "S11", "M1", "W1"}};
  for (int u = 0; u < 2; ++u) {
    add(v.spectrum[u][0].present(), names[u][0]);
    add(v.spectrum[u][1].present(), names[u][1]);
    add(v.modeM[u].present(), names[u][2]);
    add(v.sound[u].present(), names[u][3]);
  }
  return s;
}

std::string faults(const dma::ColumnView& v) {
  // Indexed by the numeric value of dma::Fault, so the order here must follow that enum.
  static const char* names[] = {"total", "spectre0", "spectre1", "modeM", "truncated"};
  std::string s;
  for (int i = 0; i < v.nbFaults; ++i) {
    if (!s.empty()) s += ' ';
    s += names[int(v.faults[i].kind)];
    s += ':' + std::to_string(v.faults[i].value);
  }
  return s;
}

struct Case {
  const char* name;
  BlockBuilder block;
  int units;
  const char* present;
  const char* faults;
};

BlockBuilder analog() { return BlockBuilder().rec(0x1000, 16); }

// A block whose records end exactly at `total` bytes.
BlockBuilder filledTo(int total) {
  BlockBuilder b = unitRecords(analog(), 0, 400);
  b = unitRecords(b, 1, 0);
  int used = int(b.bytes.size());
  // Sound of unit 1 is the last record: widen it to reach the total.
  b.bytes.resize(used - 4);
  // For a total of 2048, 1540 bytes are in place by now, which leaves 2048 - 1540 - 4 = 504 bytes
  // of sound. The result must stay under 512, or the parser would skip the record.
  int sound = total - int(b.bytes.size()) - 4;
  return b.rec(0x4001, sound).total(total);
}

TEST(DmaColumnBlock, TableOfBlocks) {
  // A truncation is reported with the offset of the record's header: 4 bytes of block header and a
  // 20-byte analog record put the next one at 24. In the row with sound 512, the skipped record
  // still ends unit 0, so the spectrum after it lands in unit 1 as S10. A garbage tag is not
  // stepped over: it matches no kind for either unit, so the spectrum behind it is not reached and
  // no fault is noted.
  const Case cases[] = {
      {"full bilateral", unitRecords(unitRecords(analog(), 0), 1), 2, "A S00 S01 M0 W0 S10 S11 M1 W1", ""},
      {"no analog record", unitRecords(BlockBuilder(), 0), 1, "S00 S01 M0 W0", ""},
      {"gate 1 without gate 0", BlockBuilder().rec(0x2100, 256).rec(0x3000, 32), 1, "S01 M0", ""},
      {"total 2048 parsed to its end", filledTo(2048), 2, "A S00 S01 M0 W0 S10 S11 M1 W1", ""},
      {"total 2049 refused", filledTo(2048).total(2049), 2, "", "total:2049"},
      {"spectrum 255 skipped, rest parsed", analog().rec(0x2000, 255).rec(0x2100, 256).rec(0x3000, 32), 1,
       "A S01 M0", "spectre0:255"},
      {"spectrum 1 of 257", BlockBuilder().rec(0x2000, 256).rec(0x2100, 257).rec(0x4000, 8), 1, "S00 W0",
       "spectre1:257"},
      {"M-mode 31 skipped", BlockBuilder().rec(0x3000, 31).rec(0x4000, 100), 1, "W0", "modeM:31"},
      {"sound 511 kept", BlockBuilder().rec(0x4000, 511), 1, "W0", ""},
      {"sound 512 skipped silently", BlockBuilder().rec(0x4000, 512).rec(0x2001, 256), 2, "S10", ""},
      {"unit 1 ignored when unilateral", unitRecords(unitRecords(analog(), 0), 1), 1, "A S00 S01 M0 W0", ""},
      {"record crossing the total not copied", analog().rec(0x2000, 256).total(4 + 20 + 100), 1, "A",
       "truncated:24"},
      {"header crossing the total", analog().rec(0x2000, 256).total(4 + 20 + 2), 1, "A", "truncated:24"},
      {"analog data crossing the total", analog().total(10), 1, "", "truncated:4"},
      {"oversized analog record clamped, next record after its data",
       BlockBuilder().rec(0x1000, 40).rec(0x2000, 256), 1, "A S00", ""},
      {"analog only as first record", BlockBuilder().rec(0x2000, 256).rec(0x1000, 16).rec(0x2100, 256), 2, "S00",
       ""},
      {"empty block", BlockBuilder().total(4), 2, "", ""},
      {"garbage tag ends both units", BlockBuilder().rec(0x7700, 8).rec(0x2000, 256), 2, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> buf = c.block.buffer();
    dma::ColumnView v = dma::parseColumnBlock(buf.data(), buf.size(), c.units);
    EXPECT_EQ(present(v), c.present) << c.name;
    EXPECT_EQ(faults(v), c.faults) << c.name;
  }
}

TEST(DmaColumnBlock, ViewsPointAtTheRecordData) {
  std::vector<uint8_t> buf = BlockBuilder().rec(0x1000, 40, 0x10).rec(0x2000, 256, 0x20).rec(0x4000, 511, 0x40).buffer();
  dma::ColumnView v = dma::parseColumnBlock(buf.data(), buf.size(), 1);
  EXPECT_EQ(v.analog.size, 16);  // at most one 16-byte row
  EXPECT_EQ(v.analog.data, buf.data() + 8);
  // The parser moves on by the declared 40 bytes, not by the 16 it kept: the spectrum header is at
  // 48 and its data at 52.
  EXPECT_EQ(v.spectrum[0][0].data, buf.data() + 8 + 40 + 4);
  EXPECT_EQ(v.spectrum[0][0].data[0], 0x20);
  EXPECT_EQ(v.sound[0].size, 511);
  EXPECT_EQ(v.sound[0].data[0], 0x40);
}

TEST(DmaColumnBlock, NeverReadsPastTheGivenLength) {
  // Total claims 2048 but only 300 bytes are readable: parse stops inside them.
  std::vector<uint8_t> buf = unitRecords(analog(), 0).total(2048).bytes;
  // Only buffer() applies the declared total, and the raw bytes are used here, so 0x0800 = 2048 is
  // written by hand.
  buf[2] = 0x00;
  buf[3] = 0x08;
  buf.resize(300);
  dma::ColumnView v = dma::parseColumnBlock(buf.data(), buf.size(), 2);
  // The first spectrum ends at 24 + 4 + 256 = 284. The header of the second fits in 300 bytes, but
  // its data would end at 544, so parsing stops at 284.
  EXPECT_EQ(present(v), "A S00");
  EXPECT_EQ(faults(v), "truncated:284");
}

}  // namespace
