/*
 * Checks the probe physics lookups, the byte layout of stored gate records, the factory defaults,
 * the record and pane tables of the configurations, and the saving of a gate's settings. The code
 * under test keeps its state in globals, so the gate tests begin with transfertDefaultDopp and
 * then reload the current records, while the physics test puts back the values it changes. The
 * layout tests run the conversions between DoppGate, archive and bytes, which shows the bounds on
 * the name as well as the offsets.
 */
#include "common/records/gate_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/records/device_options.h"
#include "common/records/probe_physics.h"

namespace {

// Codes 3, 0 and 255 belong to no probe and must give the 2 MHz row. The delta column is a quarter
// of the pulse count: 20 gives 5 and 16 gives 4.
TEST(ProbePhysics, TablePerFrequencyCode) {
  struct Case { int code; float mhz; double mm; int normal, modeM, delta; } cases[] = {
      {1, 1.6f, 1.9, 20, 20, 5}, {2, 2.0f, 1.5, 20, 20, 5},  {4, 4.0f, 0.8, 20, 20, 5}, {8, 8.0f, 0.4, 20, 20, 5},
      {16, 16.0f, 0.2, 16, 16, 4}, {3, 2.0f, 1.5, 20, 20, 5}, {0, 2.0f, 1.5, 20, 20, 5}, {255, 2.0f, 1.5, 20, 20, 5},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(getRealProbeFrequency(c.code), c.mhz) << c.code;
    EXPECT_DOUBLE_EQ(getCoefPtMM(c.code), c.mm) << c.code;
    EXPECT_EQ(getNbPulseEmission(0, c.code), c.normal) << c.code;
    EXPECT_EQ(getNbPulseEmission(1, c.code), c.modeM) << c.code;
    EXPECT_EQ(getDeltaEmission(0, c.code), c.delta) << c.code;
  }
  EXPECT_EQ(getNbPas(), 4);
  EXPECT_EQ(getDefaultDepthMMin(), 30);

  // Pulse counts changed by the M-mode dialog; other codes count as 2 MHz.
  EXPECT_EQ(saveNbPulseEmission(3, 12, 28), 0);
  EXPECT_EQ(getNbPulseEmission(0, 2), 12);
  // A quarter of the M-mode count just saved: 28 / 4 = 7.
  EXPECT_EQ(getDeltaEmission(1, 2), 7);
  // Puts back the 20 and 20 of the table, since the counts outlive this test.
  saveNbPulseEmission(2, 20, 20);

  // Each offset equals its probe code, so a lookup that read another probe's offset would fail.
  offset_mm_1M = 1, offset_mm_2M = 2, offset_mm_4M = 4, offset_mm_8M = 8, offset_mm_16M = 16;
  for (int code : {1, 2, 4, 8, 16}) EXPECT_FLOAT_EQ(getOffsetDepth(code), float(code)) << code;
  // Here an unknown code does not fall back to 2 MHz, which would give 2.
  EXPECT_FLOAT_EQ(getOffsetDepth(3), 0.0f);
  // Clears the offsets set above; the 51 mm below needs a zero offset, as 34 x 1.5 is already 51.
  resetConfigOndix();
  // 34 steps of the 2 MHz probe without offset: 51 mm.
  EXPECT_NEAR(34 * getCoefPtMM(2) + getOffsetDepth(2), 51.0, 1e-9);
}

TEST(ProbePhysics, FilterForResolution) {
  // The cases sit on both sides of each step, between 5 and 6 and between 8 and 9. High-speed mode
  // turns filter 1 into 0 in the lowest band and changes nothing at 9.
  struct Case { int resol, hs, filter; } cases[] = {
      {0, 0, 1}, {0, 1, 0}, {5, 0, 1}, {5, 1, 0}, {6, 0, 2}, {8, 1, 2}, {9, 0, 3}, {9, 1, 3}, {16, 0, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(getFiltreValue(c.resol, c.hs), c.filter) << c.resol << "/" << c.hs;
}

// Gives two lower-case digits per byte, as the golden strings are written; the buffer holds them
// and the terminator.
std::string hex(const uint8_t* b, size_t n) {
  std::string s;
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", b[i]);
    s += buf;
  }
  return s;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Each single-byte field holds its stored offset plus one, so a misplaced byte is easy to trace:
// gain, at offset 20, is 0x15, which is 21. Wider fields continue the count from their low byte,
// which also proves the little-endian order.
TEST(StructSondeArchiveBytes, GoldenLayout) {
  DoppGate g{};
  g.power = 0x01, g.depth = 0x02, g.gate = 0x03, g.probeCode = 0x04, g.probeType = 0x05, g.gateNumber = 0x06;
  g.linkable = 0x07, g.baseline = 0x08, g.speed = 0x09, g.diameter = 0x0b, g.resolution = 0x0c, g.courbe = 0x0e;
  g.modeHS = 0x0f, g.sound = 0x10, g.modeEmbole = 0x14131211, g.gain = 0x15, g.filter = 0x16;
  g.recordRevision = 0x18, g.speedSlider = 0x1a19, g.speedSlider2 = 0x1c1b;
  g.signe = 0x21, g.scaleUnit = 0x22, g.signMode = 0x23, g.angle = 0x24, g.probeIndex = 0x25, g.depthGated = 0x26;
  g.gap = 0x27, g.side = 0x28;
  g.freqCode = 99, g.buildMark = 99, g.coefPtMM = 9.9f, g.frequency = 9.9f;  // not stored
  std::memset(g.vesselName, 'V', sizeof g.vesselName);                      // 50 characters, no zero
  // The low byte carries the word's position, so word 23 must read 17 00 00 a0 at offset 180.
  for (int i = 0; i < 24; ++i) g.indexChoice[i] = 0xA0000000u + uint32_t(i);
  StructSondeArchive s;
  ASSERT_EQ(fillStructSondeArchive(&s, &g), 1);
  uint8_t b[kStructSondeArchiveSize];
  // Filled with a nonzero value so that a reserved byte the encoder skipped would show as ee
  // instead of 00.
  std::memset(b, 0xEE, sizeof b);
  encodeStructSondeArchive(s, b);
  // The ranges join up from byte 0 to 91, then jump to the last word of the record.
  struct Range { size_t at, n; std::string hex; } golden[] = {
      {0, 9, "010203040506070809"},
      {9, 1, "00"},
      {10, 2, "0b0c"},
      {12, 1, "00"},
      {13, 7, "0e0f1011121314"},
      {20, 2, "1516"},
      {22, 1, "00"},
      {23, 5, "18191a1b1c"},
      {28, 4, "00000000"},
      {32, 8, "2122232425262728"},
      {40, 48, repeat("56", 47) + "00"},  // 47 characters and a zero
      {88, 4, "000000a0"},
      {180, 4, "170000a0"},
  };
  for (const auto& r : golden) EXPECT_EQ(hex(b + r.at, r.n), r.hex) << "offset " << r.at;

  StructSondeArchive back;
  ASSERT_TRUE(decodeStructSondeArchive(b, sizeof b, back));
  DoppGate again;
  ASSERT_EQ(fillStructSondeProg(&again, &back), 1);
  EXPECT_EQ(again.freqCode, 4);  // rebuilt from the stored probe code
  EXPECT_EQ(std::string(again.vesselName), std::string(47, 'V'));
  EXPECT_EQ(again.modeEmbole, 0x14131211u);
  EXPECT_EQ(again.speedSlider2, 0x1c1b);
  EXPECT_EQ(again.indexChoice[23], 0xA0000017u);
  // One byte short of a full record must be refused.
  EXPECT_FALSE(decodeStructSondeArchive(b, 183, back));
}

// A stored name that fills all 48 bytes must lose its last character, so that 47 remain and a
// terminator fits.
TEST(StructSondeArchiveBytes, FullWidthStoredNameIsReadBounded) {
  uint8_t b[kStructSondeArchiveSize] = {};
  // Offset 3 is the probe code, from which the fill derives the frequency and the 0.2 mm step
  // checked below.
  b[3] = 16;
  std::memset(b + 40, 'N', 48);  // no terminating zero on disk
  StructSondeArchive s;
  ASSERT_TRUE(decodeStructSondeArchive(b, sizeof b, s));
  DoppGate g;
  fillStructSondeProg(&g, &s);
  EXPECT_EQ(std::string(g.vesselName), std::string(47, 'N'));
  EXPECT_EQ(g.freqCode, 16);
  EXPECT_FLOAT_EQ(g.frequency, 16.0f);
  EXPECT_FLOAT_EQ(g.coefPtMM, 0.2f);
  EXPECT_EQ(g.buildMark, 4);
}

// Looks at the converted records rather than the reference tables, so the members derived by
// fillStructSondeProg are covered too.
TEST(GateDefaults, FactoryRecords) {
  transfertDefaultDopp();
  // The no-probe record: 2 MHz physics, everything else zero.
  EXPECT_EQ(DefaultPenNone.probeCode, 255);
  EXPECT_EQ(DefaultPenNone.freqCode, 2);
  EXPECT_FLOAT_EQ(DefaultPenNone.frequency, 2.0f);
  EXPECT_FLOAT_EQ(DefaultPenNone.coefPtMM, 1.5f);
  EXPECT_EQ(DefaultPenNone.probeType, 0);
  EXPECT_EQ(DefaultPenNone.baseline, 0);
  // Word 6 is the id of the second index, which is 1 or 18 in the kinds with a probe.
  EXPECT_EQ(DefaultPenNone.indexChoice[6], 0u);

  struct Case {
    const DoppGate* pen;
    int type, code, depth, gateNumber, diameter, filter, angle, probeIndex, gap, side, rev, signMode, id0, id1;
  } cases[] = {
      {&DefaultPen4M1g2, 1, 4, 20, 2, 10, 0, 60, 2, 0, 3, 0, 1, 0, 1},
      {&DefaultPen2M1g1, 3, 2, 34, 1, 15, 0, 0, 1, 6, 1, 0, 1, 0, 1},
      {&DefaultPen2M2g2, 7, 2, 40, 2, 15, 0, 0, 1, 6, 2, 0, 1, 0, 1},
      {&DefaultPen16Mg12, 10, 16, 34, 1, 15, 0, 60, 4, 6, 3, 0, 1, 0, 1},
      {&DefaultPenTO1g2, 11, 4, 24, 2, 25, 3, 45, 0, 0, 3, 1, 2, 17, 18},
      {&DefaultPenSS1g1, 15, 4, 12, 1, 25, 3, 0, 0, 0, 3, 0, 2, 17, 18},
      {&DefaultPen1M2g2, 17, 1, 40, 2, 15, 0, 0, 1, 6, 2, 0, 1, 0, 1},
  };
  for (const auto& c : cases) {
    const DoppGate& p = *c.pen;
    EXPECT_EQ(p.probeType, c.type);
    // The cast prints the type as a number; a plain uint8_t would be streamed as a character.
    EXPECT_EQ(p.probeCode, c.code) << int(p.probeType);
    EXPECT_EQ(p.freqCode, c.code) << int(p.probeType);
    EXPECT_EQ(p.depth, c.depth) << int(p.probeType);
    EXPECT_EQ(p.gateNumber, c.gateNumber) << int(p.probeType);
    EXPECT_EQ(p.diameter, c.diameter) << int(p.probeType);
    EXPECT_EQ(p.filter, c.filter) << int(p.probeType);
    EXPECT_EQ(p.angle, c.angle) << int(p.probeType);
    EXPECT_EQ(p.probeIndex, c.probeIndex) << int(p.probeType);
    EXPECT_EQ(p.gap, c.gap) << int(p.probeType);
    EXPECT_EQ(p.side, c.side) << int(p.probeType);
    EXPECT_EQ(p.recordRevision, c.rev) << int(p.probeType);
    EXPECT_EQ(p.signMode, c.signMode) << int(p.probeType);
    EXPECT_EQ(p.indexChoice[0], uint32_t(c.id0)) << int(p.probeType);
    EXPECT_EQ(p.indexChoice[6], uint32_t(c.id1)) << int(p.probeType);
    // The values every default shares.
    EXPECT_EQ(p.gate, 6);
    EXPECT_EQ(p.linkable, 1);
    EXPECT_EQ(p.baseline, 32);
    EXPECT_EQ(p.resolution, 3);
    EXPECT_EQ(p.sound, 1);
    EXPECT_EQ(p.gain, 12);
    EXPECT_EQ(p.scaleUnit, 2);
    EXPECT_EQ(p.depthGated, 1);
    EXPECT_EQ(p.buildMark, 4);
  }
}

// Each number goes to both functions, since one sets the gates and the other the panes. Gates are
// compared by address, because two records with equal contents would still be different stores.
TEST(GateDefaults, ConfigurationsTable) {
  transfertDefaultDopp();
  struct Case {
    int config;
    const DoppGate* gates[4];
    int ntc[4], nb, widget, bilateral, multiporte;
  } cases[] = {
      {1, {&CurrentPen2M1g1, &CurrentPenNone, &CurrentPenNone, &CurrentPenNone}, {0, -1, -1, -1}, 1, 1, 0, 0},
      {2, {&CurrentPen4M1g1, &CurrentPen2M1g12, &CurrentPenNone, &CurrentPenNone}, {0, 1, -1, -1}, 2, 2, 0, 0},
      {3, {&CurrentPen2M1g1, &CurrentPenNone, &CurrentPen2M2g1, &CurrentPenNone}, {0, 2, -1, -1}, 2, 2, 1, 0},
      {4, {&CurrentPen2M1g1, &CurrentPen2M1g2, &CurrentPenNone, &CurrentPenNone}, {0, 1, -1, -1}, 2, 2, 0, 1},
      {5, {&CurrentPen16Mg1, &CurrentPen16Mg2, &CurrentPenNone, &CurrentPenNone}, {0, 1, -1, -1}, 2, 2, 0, 1},
      {6, {&CurrentPen4M1g1, &CurrentPen2M1g12, &CurrentPen2M2g1, &CurrentPenNone}, {0, 1, 2, -1}, 3, 3, 0, 0},
      {7, {&CurrentPen4M1g1, &CurrentPenNone, &CurrentPen2M2g1, &CurrentPen2M2g2}, {0, 2, 3, -1}, 3, 3, 0, 1},
      {8, {&CurrentPen2M1g1, &CurrentPen2M1g2, &CurrentPen2M2g1, &CurrentPen2M2g2}, {0, 1, 2, 3}, 4, 3, 1, 1},
      {9, {&CurrentPen1M1g1, &CurrentPen1M1g2, &CurrentPenNone, &CurrentPenNone}, {0, 1, -1, -1}, 2, 2, 0, 1},
      {10, {&CurrentPen1M1g1, &CurrentPen1M1g2, &CurrentPen1M2g1, &CurrentPen1M2g2}, {0, 1, 2, 3}, 4, 3, 1, 1},
      // A number without a row: the four 2 MHz gates in the one-pane layout.
      {11, {&CurrentPen2M1g1, &CurrentPen2M1g2, &CurrentPen2M2g1, &CurrentPen2M2g2}, {0, -1, -1, -1}, 1, 1, 0, 0},
      {0, {&CurrentPen2M1g1, &CurrentPen2M1g2, &CurrentPen2M2g1, &CurrentPen2M2g2}, {0, -1, -1, -1}, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    loadDefaultParameters(c.config);
    getModeConfig(c.config);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(pCurrentDopp[g], c.gates[g]) << c.config << " gate " << g;
    for (int p = 0; p < 4; ++p) EXPECT_EQ(NtC[p], c.ntc[p]) << c.config;
    EXPECT_EQ(nb_spectre_aff, c.nb) << c.config;
    EXPECT_EQ(mode_widget, c.widget) << c.config;
    EXPECT_EQ(mode_bilateral, c.bilateral) << c.config;
    EXPECT_EQ(mode_multiporte, c.multiporte) << c.config;
  }
  // Loading restores the current records from the defaults.
  loadDefaultParameters(1);
  // The gate points at CurrentPen2M1g1 itself, so this changes the current record, and the reload
  // must bring back 34.
  pCurrentDopp[0]->depth = 50;
  loadDefaultParameters(1);
  EXPECT_EQ(pCurrentDopp[0]->depth, 34);
  // The working records are refreshed as well, though no configuration points a gate at them.
  EXPECT_EQ(CurrentPenTemp2g2.probeType, 7);
}

// Each block moves depths away from their factory values, saves, and then looks at which current
// records took the change.
TEST(GateDefaults, RememberingAGate) {
  transfertDefaultDopp();
  DoppGate g0, g1;
  // The gates live in locals, so a save has to copy something to be seen. pCurrentDopp keeps their
  // addresses until loadDefaultParameters in the last block points it back at global records,
  // before the locals go away.
  auto setup = [&](const DoppGate& a, const DoppGate& b) {
    initCurrentDopp();
    g0 = a, g1 = b;
    pCurrentDopp[0] = &g0, pCurrentDopp[1] = &g1, pCurrentDopp[2] = &CurrentPenNone, pCurrentDopp[3] = &CurrentPenNone;
  };
  // A linked 16 MHz pair, remembered through its first gate.
  setup(DefaultPen16Mg1, DefaultPen16Mg2);
  g0.depth = 40, g1.depth = 45;
  saveCurrentDopp(1);  // type 9: stores nothing by itself
  // Still the factory depth of 40, not the 45 held by g1.
  EXPECT_EQ(CurrentPen16Mg2.depth, 40);
  saveCurrentDopp(0);
  EXPECT_EQ(CurrentPen16Mg1.depth, 40);
  EXPECT_EQ(CurrentPen16Mg2.depth, 45);

  // Not linkable: only the first gate.
  setup(DefaultPen2M1g1, DefaultPen2M1g2);
  g0.depth = 50, g1.depth = 60, g0.linkable = 0;
  saveCurrentDopp(0);
  EXPECT_EQ(CurrentPen2M1g1.depth, 50);
  // 40 is the factory depth; 60 would mean g1 was saved in spite of the cleared flag.
  EXPECT_EQ(CurrentPen2M1g2.depth, 40);
  EXPECT_EQ(getCanalLinked(0), -1);

  // Not depth-gated: no pair.
  setup(DefaultPen4M1g1, DefaultPen4M1g2);
  g0.depthGated = 0, g0.depth = 30, g1.depth = 31;
  saveCurrentDopp(0);
  EXPECT_EQ(CurrentPen4M1g1.depth, 30);
  // 20 is the factory depth, while g1 holds 31.
  EXPECT_EQ(CurrentPen4M1g2.depth, 20);

  // The suprasternal probe is never remembered.
  setup(DefaultPenSS1g1, DefaultPenSS1g2);
  g0.depth = 33;
  saveCurrentDopp(0);
  // Type 15 has no store, so the factory 12 remains instead of 33.
  EXPECT_EQ(CurrentPenSS1g1.depth, 12);

  // A gate that points at its own store.
  loadDefaultParameters(4);
  pCurrentDopp[0]->depth = 44;
  saveCurrentDopp(0);
  // The write above went straight into the store, and the save must leave it as it is.
  EXPECT_EQ(CurrentPen2M1g1.depth, 44);
  EXPECT_EQ(getCanalLinked(0), 1);
  // Types 3 and 4 are both linkable and depth-gated here, so the link holds from either side.
  EXPECT_EQ(getCanalLinked(1), 0);
}

}  // namespace
