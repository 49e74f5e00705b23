// The acquisition thread's decisions as tables: status bytes, DMA blocks,
// the start watchdog, the live first column and the envelope output.
#include "diag/intake/intake_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace diagintake;

TEST(DiagStatusByte, Table) {
  struct Case {
    uint8_t s;
    bool waiting, pSoc, replay;
    StatusAction action;
    int key;
  };
  const uint32_t ext = 0x00F10000;  // key code 0xF1 in byte 2
  const Case cases[] = {
      {0x05, false, false, false, StatusAction::Key, 5},
      {0x3F, false, false, false, StatusAction::Key, 63},
      {0x05, true, false, false, StatusAction::Ignored, 0},   // a command waits
      {0x05, false, true, false, StatusAction::Ignored, 0},   // keys through the controller
      {0xF4, false, true, false, StatusAction::ExtendedKey, 0xF1},
      {0xF4, true, false, false, StatusAction::Ignored, 0},
      {0xFC, false, false, false, StatusAction::Ignored, 0},  // no replay running
      {0xFC, false, false, true, StatusAction::PlaybackRequest, 0},
      {0xF8, false, false, false, StatusAction::Ignored, 0},  // column ready
      {0xF2, false, false, false, StatusAction::Ignored, 0},  // answer
      {0x40, false, false, false, StatusAction::Ignored, 0},
      {0xC0, false, false, false, StatusAction::Ignored, 0},
  };
  for (const Case& c : cases) {
    const StatusDecision d = classifyStatusByte(c.s, ext, c.waiting, c.pSoc, c.replay);
    EXPECT_EQ(d.action, c.action) << std::hex << int(c.s);
    if (c.action == StatusAction::Key || c.action == StatusAction::ExtendedKey) {
      EXPECT_EQ(d.key, c.key);
    }
  }
}

namespace {

struct Block {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(2048, 0xEE);
  size_t at = 4;
  void add(uint16_t tag, uint16_t size, uint8_t fill) {
    bytes[at] = uint8_t(tag), bytes[at + 1] = uint8_t(tag >> 8);
    bytes[at + 2] = uint8_t(size), bytes[at + 3] = uint8_t(size >> 8);
    std::memset(&bytes[at + 4], fill, size);
    at += 4 + size;
  }
  void total(uint16_t t) { bytes[2] = uint8_t(t), bytes[3] = uint8_t(t >> 8); }
  void close() { total(uint16_t(at)); }
};

struct Out {
  uint8_t raw[320];
  uint8_t modeM[64];
  uint8_t sound[516];
  Out() {
    std::memset(raw, 0x11, sizeof raw);
    std::memset(modeM, 0x22, sizeof modeM);
    std::memset(sound, 0x33, sizeof sound);
  }
  uint32_t count() const {
    uint32_t n;
    std::memcpy(&n, sound, 4);
    return n;
  }
};

}  // namespace

TEST(DiagDmaBlock, FullBlockFillsTheColumns) {
  Block b;
  b.add(0x1000, 16, 0x01);
  b.add(0x2000, 256, 0xA0);
  b.add(0x3000, 32, 0xB0);
  b.add(0x4000, 100, 0xC0);
  b.close();
  Out o;
  storeDmaBlock(b.bytes.data(), b.bytes.size(), o.raw, o.modeM, o.sound);
  EXPECT_EQ(o.raw[0], 0xA0);
  EXPECT_EQ(o.raw[255], 0xA0);
  EXPECT_EQ(o.raw[256], b.bytes[260]);  // the rest of the raw copy
  EXPECT_EQ(o.modeM[31], 0xB0);
  EXPECT_EQ(o.modeM[32], 0x22);
  EXPECT_EQ(o.count(), 25u);
  EXPECT_EQ(o.sound[4 + 99], 0xC0);
  EXPECT_EQ(o.sound[4 + 100], 0x33);
}

TEST(DiagDmaBlock, RecordsThatDoNotFit) {
  struct Case {
    const char* name;
    void (*build)(Block&);
    uint8_t raw0, modeM0;
    uint32_t count;
  };
  const Case cases[] = {
      // No analog record: parsed from byte 4.
      {"spectrum first", [](Block& b) { b.add(0x2000, 256, 0xA0); b.close(); }, 0xA0, 0x22, 0x33333333},
      // Total above 2048: nothing parsed, the raw copy stays.
      {"total 2049", [](Block& b) { b.add(0x2000, 256, 0xA0); b.total(2049); }, 0x00, 0x22, 0x33333333},
      {"negative total", [](Block& b) { b.add(0x2000, 256, 0xA0); b.total(0x8001); }, 0x00, 0x22, 0x33333333},
      {"spectrum 255", [](Block& b) { b.add(0x2000, 255, 0xA0); b.add(0x3000, 32, 0xB0); b.close(); }, 0x00, 0xB0, 0x33333333},
      {"sound 512", [](Block& b) { b.add(0x2000, 256, 0xA0); b.add(0x4000, 512, 0xC0); b.close(); }, 0xA0, 0x22, 0x33333333},
      {"sound 0", [](Block& b) { b.add(0x2000, 256, 0xA0); b.add(0x4000, 0, 0xC0); b.close(); }, 0xA0, 0x22, 0x33333333},
      {"sound 7", [](Block& b) { b.add(0x2000, 256, 0xA0); b.add(0x4000, 7, 0xC0); b.close(); }, 0xA0, 0x22, 1},
      // A record passing the total is not taken.
      {"M-mode past total", [](Block& b) { b.add(0x2000, 256, 0xA0); b.add(0x3000, 32, 0xB0); b.total(4 + 260 + 10); }, 0xA0, 0x22, 0x33333333},
      // Another unit's records are not this program's.
      {"unit 1", [](Block& b) { b.add(0x2001, 256, 0xD0); b.close(); }, 0x01, 0x22, 0x33333333},
  };
  for (const Case& c : cases) {
    Block b;
    c.build(b);
    Out o;
    storeDmaBlock(b.bytes.data(), b.bytes.size(), o.raw, o.modeM, o.sound);
    // Without a spectrum taken the raw column keeps the copy of the bytes
    // after the first four: the first record's tag.
    EXPECT_EQ(o.raw[0], c.raw0) << c.name;
    EXPECT_EQ(o.modeM[0], c.modeM0) << c.name;
    EXPECT_EQ(o.count(), c.count) << c.name;
  }
}

TEST(DiagStartWatchdog, ThirdTimeOutGivesUp) {
  int timer = 0, errors = 0;
  EXPECT_EQ(startWatchdog(timer, errors, false, true, false), WatchdogAction::None);
  EXPECT_EQ(startWatchdog(timer, errors, true, true, false), WatchdogAction::Restart);
  EXPECT_EQ(startWatchdog(timer, errors, true, true, false), WatchdogAction::Restart);
  EXPECT_EQ(startWatchdog(timer, errors, true, true, false), WatchdogAction::GiveUp);
  // Not while frozen, not when debugging the board, not after the first 199 waits.
  timer = errors = 0;
  EXPECT_EQ(startWatchdog(timer, errors, true, false, false), WatchdogAction::None);
  EXPECT_EQ(startWatchdog(timer, errors, true, true, true), WatchdogAction::None);
  timer = 199;
  EXPECT_EQ(startWatchdog(timer, errors, true, true, false), WatchdogAction::None);
  EXPECT_EQ(timer, 200);
  timer = 201;
  startWatchdog(timer, errors, false, true, false);
  EXPECT_EQ(timer, 201);
}

TEST(DiagLiveFirstColumn, PagesAndWrap) {
  struct Case {
    int v, current, speed, length;
    bool wrapped;
    int expected;
  };
  const Case cases[] = {
      {800, 0, 1, 12000, false, 800},
      {801, 800, 1, 12000, false, 800},
      {1600, 0, 2, 12000, true, 12000 - 1600},
      {0, 0, 8, 4000, true, 0},  // a page longer than the short ring: held at 0
      {6400, 5, 8, 12000, true, 12000 - 6400},
      {3200, 0, 4, 4000, true, 800},
  };
  for (const Case& c : cases)
    EXPECT_EQ(liveFirstColumn(c.v, c.current, c.speed, c.length, c.wrapped), c.expected) << c.v << " " << c.speed;
}

TEST(DiagEnvelopeOutput, CurvesAndDirections) {
  uint8_t col[320] = {};
  auto setWord = [&](int n, uint16_t v) { std::memcpy(col + 2 * n, &v, 2); };
  setWord(138, 100);
  setWord(139, 50);
  setWord(135, static_cast<uint16_t>(-40));
  ParamDop p{};
  p.resolcode = 5;
  p.indiceP = 1;
  EXPECT_EQ(envelopeOutput(col, p, 1, 5), 100);
  p.indiceP = 0;
  p.indiceN = 1;
  EXPECT_EQ(envelopeOutput(col, p, 1, 5), 50);
  p.indiceN = 0;
  EXPECT_EQ(envelopeOutput(col, p, 1, 5), 0);
  // Mean curve: -40 -> signed byte -40, halved -20, as unsigned 236, minus 128.
  EXPECT_EQ(envelopeOutput(col, p, 4, 5), 108);
  EXPECT_EQ(envelopeOutput(col, p, 2, 5), 0);
}
