/*
 * Runs writeConfigurationBlock and readConfigurationBlock against each other and against fixed
 * byte offsets. sample() builds one block with two TO gates, write() turns it into bytes under a
 * mode word, and read() parses bytes, intact or altered, back into a block. The case tables alter
 * one value or cut a block that is otherwise valid, so a refusal points at the case named in the
 * trace. Offsets are sums of stored sizes (184 a gate, 68 a TO record, 168 or 156 a trend slot
 * plus 4 for its colour), so a change of layout must be followed here.
 */
#include "common/archive/config_block.h"

#include <cstring>
#include <string>

#include "common/records/byte_codec.h"
#include "common/tests/temp_root.h"

namespace {

using records::getU32;

// Both helpers go through a real file because the functions under test take a FILE*. Neither
// asserts on the result, which lets the tests for refusals use them too.
class ConfigBlockTest : public TempRootTest {
 protected:
  // Fields get distinct values, often derived from their index, so a swapped or shifted record
  // shows up as a wrong number and not as an accidental match.
  static ConfigurationBlock sample() {
    ConfigurationBlock b;
    b.mode_widget = 2;
    b.num_config = 4;
    for (int g = 0; g < 4; ++g) {
      b.gates[g].depth = uint8_t(40 + g);
      b.gates[g].probeType = 1;
      b.gates[g].recordRevision = 2;
    }
    // Gate 1 a TO probe of type 15, gate 2 one of type 11: two records, in gate order.
    b.gates[1].probeType = 15;
    // The number of TO probe types among the gates must equal the size of b.to, or the writer
    // refuses the block. A test that changes a probe type has to adjust the vector as well.
    b.gates[2].probeType = 11;
    StructParamArchiveTO a{50, 80, 170, 30, "10:15"}, c{61, 70, 160, 25, "11:00"};
    b.to = {a, c};
    b.num_filter = 3;
    // Slot 2 alone runs backward and slot 3 alone is unused, so the round trip sees both values of
    // direction and inUse. The colours come out as 0x100000, 0x200000, 0x300000 and 0x400000.
    for (int k = 0; k < kNbTrendSlots; ++k) {
      TrendIndex& t = b.trends[k];
      t.id = 10 + k;
      t.entry = k;
      t.num_spectre = k;
      std::snprintf(t.name, sizeof t.name, "Index %d", k);
      std::strcpy(t.format, "%1.2f");
      t.scaleMax = 100.0 + k;
      t.direction = k == 2 ? -1 : 1;
      t.inUse = k < 3;
      b.colors[k] = 0x100000u * uint32_t(k + 1);
    }
    b.trend_index = 3;
    b.flag_alarm = 1;
    b.flag_embole = 1;
    // Each byte holds its own offset, which lets the layout test tell where the array starts by
    // reading a single byte.
    for (size_t i = 0; i < sizeof b.paramEmb; ++i) b.paramEmb[i] = uint8_t(i);
    b.flag_monitoring = 0;
    b.mode_module_Q7 = 1;
    std::strcpy(b.inputs[2].name, "Pressure");
    b.inputs[2].gain = 2.5;
    b.paramSpectre.threshold = 33;
    b.paramSpectre.word16 = 7;
    b.paramSpectre.modeMGain[0] = 4;
    b.paramSpectre.modeMGain[1] = 5;
    return b;
  }
  // Returns whatever reached the file even when the writer failed; pass `result` to learn the
  // outcome. The file is closed before it is read back so that buffered bytes are on disk.
  std::string write(uint32_t mode, const ConfigurationBlock& b, int* result = nullptr) {
    std::string path = dev("/tmp/block");
    FILE* f = fopen(path.c_str(), "wb");
    int r = writeConfigurationBlock(f, mode, b);
    if (result) *result = r;
    fclose(f);
    return readBytes(path);
  }
  // Passes no `end`, so the limit is the end of the file and a shortened string behaves like a
  // truncated preset.
  int read(uint32_t mode, const std::string& bytes, ConfigurationBlock* b) {
    std::string path = dev("/tmp/in");
    writeBytes(path, bytes);
    FILE* f = fopen(path.c_str(), "rb");
    int r = readConfigurationBlock(f, mode, b);
    fclose(f);
    return r;
  }
  static const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
};

// One mode word with the stored shape it must produce. The expectations are written out by hand
// and not computed with the configHas... helpers, so an error in those would show.
struct LayoutCase {
  uint32_t mode;
  size_t slot;        // stored trend slot size
  bool inputs;
  bool spectre;
};

// The four words combine the two independent choices: bit 16 adds the input slots, and the high
// byte 1 selects 168-byte trend slots together with the spectrum parameters.
TEST_F(ConfigBlockTest, GoldenLayoutForEachModeWord) {
  const LayoutCase cases[] = {
      {0x1000002 + 16, 168, true, true},
      {0x1000002, 168, false, true},
      {2 + 16, 156, true, false},
      {2, 156, false, false},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.mode);
    int result = -1;
    std::string s = write(c.mode, sample(), &result);
    ASSERT_EQ(result, 0);
    // For mode 0x1000012 this is 8 + 736 + 136 + 4 + 688 + 12 + 44 + 4 + 660 + 68 = 2360 bytes.
    // The old layout without inputs gives 1584.
    size_t expected = 8 + 4 * 184 + 2 * 68 + 4 + 4 * (c.slot + 4) + 12 + 44 + 4 + (c.inputs ? 4 + 4 * 164 : 0) +
                      (c.spectre ? 68 : 0);
    ASSERT_EQ(s.size(), expected);
    const uint8_t* b = u8(s);
    // The mode word is not part of the block: its first word is mode_widget and the second
    // num_config.
    EXPECT_EQ(getU32(b, 0), 2u);
    EXPECT_EQ(getU32(b, 4), 4u);
    EXPECT_EQ(b[8 + 184 + 1], 41);  // gate 1's depth
    // The TO records start at byte 744, right after the four gates. Gates 0 and 3 have no TO probe
    // and leave no gap, so gate 2's record is the second one, at 744 + 68.
    const size_t to = 8 + 4 * 184;
    EXPECT_EQ(getU32(b, to), 50u);   // gate 1's TO record first
    EXPECT_EQ(std::memcmp(b + to + 16, "10:15", 6), 0);
    EXPECT_EQ(getU32(b, to + 68), 61u);
    const size_t trends = to + 2 * 68 + 4;
    EXPECT_EQ(getU32(b, trends - 4), 3u);  // num_filter
    // Colours are interleaved with the slots and not stored as an array after them, hence the
    // stride of slot + 4: 172 bytes now, 160 in the old layout.
    EXPECT_EQ(getU32(b, trends + c.slot), 0x100000u);  // colour after slot 0
    EXPECT_EQ(getU32(b, trends + 2 * (c.slot + 4)), 12u);  // slot 2's first word
    const size_t after = trends + 4 * (c.slot + 4);
    EXPECT_EQ(getU32(b, after), 3u);  // trend_index
    // The 12 bytes skipped are trend_index and the two flags; byte 5 of the emboli parameters
    // holds 5 in the sample.
    EXPECT_EQ(b[after + 12 + 5], 5);  // ParamEmb bytes as given
    if (c.inputs) {
      EXPECT_EQ(getU32(b, after + 12 + 44 + 4), 1u);  // mode_module_Q7
    }
    if (c.spectre) {
      // The spectrum parameters close the block, so they are found from its end whether or not
      // input slots come before them. The threshold sits 40 bytes into their 68.
      EXPECT_EQ(getU32(b, s.size() - 68 + 40), 33u);
    }
  }
}

// Each mode word is given to the writer and the reader alike. The word is not stored in the block,
// so a reader given another one would take the fields at wrong offsets.
TEST_F(ConfigBlockTest, RoundTripCurrentAndOldLayout) {
  for (uint32_t mode : {0x1000002u + 16, 2u + 16}) {
    SCOPED_TRACE(mode);
    ConfigurationBlock in = sample(), out;
    ASSERT_EQ(read(mode, write(mode, in), &out), 0);
    EXPECT_EQ(out.mode_widget, 2);
    EXPECT_EQ(out.num_config, 4);
    EXPECT_EQ(out.gates[3].depth, 43);
    ASSERT_EQ(out.to.size(), 2u);
    EXPECT_EQ(out.to[1].age, 61);
    EXPECT_STREQ(out.to[1].timePressure, "11:00");
    EXPECT_EQ(out.num_filter, 3);
    EXPECT_STREQ(out.trends[1].name, "Index 1");
    EXPECT_EQ(out.trends[3].scaleMax, 103.0);
    EXPECT_EQ(out.trends[2].inUse, 1);
    EXPECT_EQ(out.trends[3].inUse, 0);
    // The old layout has no direction: it comes back forward.
    EXPECT_EQ(out.trends[2].direction, mode > 0xFFFFFF ? -1 : 1);
    EXPECT_EQ(out.colors[3], 0x400000u);
    EXPECT_EQ(out.trend_index, 3);
    EXPECT_EQ(std::memcmp(out.paramEmb, in.paramEmb, sizeof in.paramEmb), 0);
    EXPECT_EQ(out.mode_module_Q7, 1);
    EXPECT_EQ(out.inputs[2].gain, 2.5);
    // The old layout stores no spectrum parameters, so there is nothing to compare for mode 18.
    if (mode > 0xFFFFFF) {
      EXPECT_EQ(out.paramSpectre.threshold, 33);
      EXPECT_EQ(out.paramSpectre.modeMGain[1], 5);
    }
  }
}

TEST_F(ConfigBlockTest, ZeroSpectrumParametersTakeDefaults) {
  ConfigurationBlock in = sample(), out;
  // The zeros are written as they are and replaced on reading, so the defaults are looked for in
  // `out`.
  in.paramSpectre = ParamSpectre{};
  ASSERT_EQ(read(0x1000002, write(0x1000002, in), &out), 0);
  EXPECT_EQ(out.paramSpectre.threshold, 20);
  EXPECT_EQ(out.paramSpectre.word16, 100);
  EXPECT_EQ(out.paramSpectre.modeMGain[0], 6);
  EXPECT_EQ(out.paramSpectre.modeMGain[1], 6);
}

// Each case cuts the valid 2360-byte block or overwrites one 32-bit word of it. The trend slots
// start at byte 884 and trend_index is at 1572.
TEST_F(ConfigBlockTest, MalformedBlocksAreRefused) {
  const uint32_t mode = 0x1000012;
  const std::string good = write(mode, sample());
  const size_t trends = 8 + 4 * 184 + 2 * 68 + 4;
  const size_t after = trends + 4 * 172;
  struct Case {
    const char* what;
    size_t at;     // offset of a u32 to replace (or the cut point)
    uint32_t value;
    bool cut;
  };
  // The cuts fall inside a record: 100 is within gate 0, 744 + 70 is two bytes into the second TO
  // record, trends + 200 is 28 bytes into slot 1, and size - 10 leaves 58 of the 68 spectrum
  // bytes. The values lie just outside a range or well beyond it.
  const Case cases[] = {
      {"empty", 0, 0, true},
      {"cut in a gate record", 100, 0, true},
      {"cut in the TO records", 8 + 4 * 184 + 70, 0, true},
      {"cut in the trend slots", trends + 200, 0, true},
      {"cut before the spectrum parameters", good.size() - 10, 0, true},
      {"layout 0", 0, 0, false},
      {"layout 7", 0, 7, false},
      {"configuration 0", 4, 0, false},
      {"configuration 11", 4, 11, false},
      {"trend slot on gate 9", trends + 8, 9, false},
      {"trend_index 5", after, 5, false},
      {"trend_index negative", after, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    // For a cut, `at` is the new length and `value` is ignored.
    if (c.cut) {
      bytes.resize(c.at);
    } else {
      records::putU32(reinterpret_cast<uint8_t*>(bytes.data()), c.at, c.value);
    }
    ConfigurationBlock out;
    EXPECT_EQ(read(mode, bytes, &out), -1);
  }
  // The gate record that names a TO probe asks for a TO record that a preset
  // written without it lacks.
  ConfigurationBlock none = sample();
  // Ordinary probes and an empty vector make a consistent block, which the writer accepts; the
  // mismatch is then made in the bytes, where the writer cannot refuse it.
  none.gates[1].probeType = 1;
  none.gates[2].probeType = 1;
  none.to.clear();
  std::string bytes = write(mode, none);
  records::putU32(reinterpret_cast<uint8_t*>(bytes.data()), 8 + 184, 0);  // gate 1's first bytes
  // With type 11 in gate 1 the reader expects 68 more bytes than were written. Everything after
  // the gates is then read shifted, and the file ends too early if no shifted value is refused
  // before that.
  reinterpret_cast<uint8_t*>(bytes.data())[8 + 184 + 4] = 11;            // its probe type
  ConfigurationBlock out;
  EXPECT_EQ(read(mode, bytes, &out), -1);
}

// A value that indexes a board table or goes to the board as it stands is
// refused on reading, as a malformed block is; the edge values are kept.
TEST_F(ConfigBlockTest, SettingsOutsideTheBoardTablesAreRefused) {
  // This mode word has the spectrum parameters last, so M-mode bytes can be patched from the end
  // of the block.
  const uint32_t mode = 0x1000012;
  ConfigurationBlock b = sample();
  // Probe code 2 puts gate 0 under the 2 MHz depth limits that the depth cases rely on.
  b.gates[0].probeCode = 2;
  b.gates[0].depthGated = 1;
  const std::string good = write(mode, b);
  const size_t gate0 = 8;
  const size_t spectre = good.size() - 68;
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
    bool refused;
  };
  // Limits are mostly tried in pairs, the last value kept and the first refused: power 7 and 8,
  // gain 32 and 33, depth 82 and 83, gap 32 and 33, M-mode gain 30 and 31. Moving a limit in the
  // reader means moving both entries.
  const Case cases[] = {
      {"power 200", gate0 + 0, 200, true},  {"power 8", gate0 + 0, 8, true},
      {"power 7", gate0 + 0, 7, false},     {"probe type 18", gate0 + 4, 18, true},
      {"resolution 17", gate0 + 11, 17, true}, {"resolution 16", gate0 + 11, 16, false},
      {"filter 4", gate0 + 21, 4, true},    {"gain 33", gate0 + 20, 33, true},
      {"gain 32", gate0 + 20, 32, false},   {"window 32", gate0 + 2, 32, true},
      {"depth 17 at 2 MHz", gate0 + 1, 17, false}, {"depth 83 at 2 MHz", gate0 + 1, 83, true},
      {"depth 82 at 2 MHz", gate0 + 1, 82, false}, {"M-mode 2", spectre + 0, 2, true},
      {"M-mode depth 83", spectre + 56, 83, true}, {"M-mode gain 31", spectre + 58, 31, true},
      {"M-mode gain 30", spectre + 58, 30, false},
      {"gap 33", gate0 + 38, 33, true},     {"gap 255", gate0 + 38, 255, true},
      {"gap 32", gate0 + 38, 32, false},    {"gate number 3", gate0 + 5, 3, true},
      {"gate number 2", gate0 + 5, 2, false}, {"depth-gated 2", gate0 + 37, 2, true},
      {"depth-gated 0", gate0 + 37, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    // One byte is replaced, so each offset must name a byte-wide field or the low byte of a wider
    // one.
    bytes[c.at] = char(c.value);
    ConfigurationBlock out;
    EXPECT_EQ(read(mode, bytes, &out), c.refused ? -1 : 0);
  }
}

// Two paired gates further apart than the gap control reaches would move
// the M-mode depth sent to the board: refused; apart by 32 steps, kept.
TEST_F(ConfigBlockTest, PairedGatesFurtherApartThanTheLargestGapAreRefused) {
  const uint32_t mode = 0x1000012;
  struct Case {
    const char* what;
    int unit;
    uint8_t linkable;
    int firstDepth, secondDepth;
    bool refused;
    // The default -1 leaves both gates of the unit with their probes, so the first four cases can
    // omit it.
    int withoutProbe = -1;  // the gate of the unit (0 first, 1 second) left without a probe
  };
  // The distance counts in either direction: 20 to 53 and 53 to 20 are both 33 steps and refused,
  // while 20 to 52 is 32 and kept. The same 33 steps pass when the gates are not linkable.
  const Case cases[] = {
      {"unit 0 paired, 33 apart", 0, 1, 20, 53, true},   {"unit 0 paired, 32 apart", 0, 1, 20, 52, false},
      {"unit 1 paired, 33 apart", 1, 1, 53, 20, true},   {"unit 0 not linkable, 33 apart", 0, 0, 20, 53, false},
      // An unused gate keeps depthGated and linkable at 1 and its depth at 0.
      {"unit 0, second gate without a probe", 0, 1, 53, 0, false, 1},
      {"unit 1, first gate without a probe", 1, 1, 0, 53, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigurationBlock b = sample();
    // Clearing the flag on the four gates first leaves the unit under test as the one pair that
    // can be refused.
    for (int g = 0; g < 4; ++g) b.gates[g].depthGated = 0;
    // Unit 0 is gates 0 and 1, unit 1 is gates 2 and 3.
    StructSondeArchive& first = b.gates[2 * c.unit];
    StructSondeArchive& second = b.gates[2 * c.unit + 1];
    first.depthGated = second.depthGated = 1;
    first.linkable = second.linkable = c.linkable;
    first.probeCode = second.probeCode = 2;
    first.depth = uint8_t(c.firstDepth);
    second.depth = uint8_t(c.secondDepth);
    // Depths 53 and 0 would be too far apart if the empty gate counted, so these cases pass just
    // because a gate without a probe forms no pair.
    if (c.withoutProbe >= 0) {
      StructSondeArchive& unused = c.withoutProbe == 0 ? first : second;
      unused.probeType = 0;
      unused.probeCode = 255;
      unused.power = 0;
      // The gate that loses its probe is gate 1 or gate 2, both TO gates in the sample, so the
      // count drops from two to one. Without the resize the writer would refuse the block and the
      // reader would never see a whole one.
      b.to.resize(countTORecords(b.gates));
    }
    ConfigurationBlock out;
    EXPECT_EQ(read(mode, write(mode, b), &out), c.refused ? -1 : 0);
  }
}

TEST_F(ConfigBlockTest, WriterRefusesTORecordsThatDoNotMatchTheGates) {
  ConfigurationBlock b = sample();
  // One record is left for two TO gates. Written like that, the reader would take the following
  // bytes as the second record.
  b.to.pop_back();
  int result = 0;
  write(0x1000002, b, &result);
  EXPECT_EQ(result, -1);
}

TEST_F(ConfigBlockTest, FullDiskIsAFailedWrite) {
  FILE* f = fopen("/dev/full", "wb");
  ASSERT_NE(f, nullptr);
  // Without a buffer each write reaches the device at once. With one, a failure could stay hidden
  // until fclose, after the function had returned.
  setvbuf(f, nullptr, _IONBF, 0);
  EXPECT_EQ(writeConfigurationBlock(f, 0x1000012, sample()), -1);
  fclose(f);
}

}  // namespace
