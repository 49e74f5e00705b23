/*
 * Saves presets under a temporary root, changes the globals and loads the file back to see which
 * values return. The fixture copies the settings into PresetGlobals before touching them and
 * restores them after each test. scramble has to run between the save and the load, or a load that
 * did nothing would still pass. The damage tests overwrite a saved preset with altered bytes and
 * take the scrambled emboli threshold of 1 as the sign that nothing was applied.
 */
#include "monitor/archive/config_preset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/display/spectre_image.h"
#include "common/emboli/param_emb.h"
#include "common/processing/param_to.h"
#include "common/records/byte_codec.h"
#include "common/records/probe_physics.h"
#include "common/tests/file_mutations.h"
#include "common/tests/temp_root.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/trend_slots.h"

namespace {

// Every global a preset holds, as the tests found it: a preset loaded here
// must not change what later tests of the program run with (the emboli
// threshold above all).
struct PresetGlobals {
  // Contents and assignment are kept apart: pens copies the DoppGate behind each currentPen entry,
  // while gates keeps the addresses in pCurrentDopp. Restoring only one would leave either changed
  // settings or a changed choice of gate.
  DoppGate pens[PEN_KIND_COUNT];
  DoppGate* gates[4];
  // The scalar members copy their globals through these initialisers as the object is constructed,
  // and the constructor body adds the arrays. The object is therefore a snapshot of the moment it
  // is created.
  int modeWidget = mode_widget, numConfig = num_config, numFilter = num_filter, trendIndex = trend_index;
  int alarm = flag_alarm, embole = flag_embole, monitoring = flag_monitoring, moduleQ7 = mode_module_Q7;
  int fileMode = file_mode, resolOK = flag_resol_monit_OK;
  TrendIndex trends[kNbTrendSlots];
  int32_t trendPos[kNbTrendSlots];
  uint32_t colors[kNbTrendSlots];
  ParamEmb emb = CurrentParamEmb;
  ParamSpectre spectre = CurrentParamSpectre;
  ParamTO to = CurrentParamTO;
  AnalogInputIndices inputs = analogInputIndices;

  PresetGlobals() {
    for (int k = 0; k < PEN_KIND_COUNT; ++k) pens[k] = *currentPen[k];
    for (int g = 0; g < 4; ++g) gates[g] = pCurrentDopp[g];
    for (int k = 0; k < kNbTrendSlots; ++k) {
      trends[k] = TrendIndexList[k];
      trendPos[k] = TrendIndexPos[k];
      colors[k] = current_color[k];
    }
  }
  void restore() const {
    for (int k = 0; k < PEN_KIND_COUNT; ++k) *currentPen[k] = pens[k];
    for (int g = 0; g < 4; ++g) pCurrentDopp[g] = gates[g];
    for (int k = 0; k < kNbTrendSlots; ++k) {
      TrendIndexList[k] = trends[k];
      TrendIndexPos[k] = trendPos[k];
      current_color[k] = colors[k];
    }
    mode_widget = modeWidget;
    num_config = numConfig;
    num_filter = numFilter;
    trend_index = trendIndex;
    flag_alarm = alarm;
    flag_embole = embole;
    flag_monitoring = monitoring;
    mode_module_Q7 = moduleQ7;
    file_mode = fileMode;
    flag_resol_monit_OK = resolOK;
    CurrentParamEmb = emb;
    CurrentParamSpectre = spectre;
    CurrentParamTO = to;
    analogInputIndices = inputs;
  }
};

class ConfigPresetTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    // Must come before the first assignment to a global below; taken later, the snapshot would
    // hand this fixture's own values to the tests that follow.
    saved_ = std::make_unique<PresetGlobals>();
    std::filesystem::create_directories(dev(CONFIG_PRESET_DIR));
    transfertDefaultDopp();
    num_config = 3;
    // Defaults are loaded first, and the values the tests look for, such as depth 55, are set on
    // top of them.
    loadDefaultParameters(num_config);
    mode_widget = 2;
    file_mode = 0;
    flag_monitoring = 0;
    mode_module_Q7 = 0;
    flag_resol_monit_OK = 1;
    pCurrentDopp[1]->depth = 55;
    pCurrentDopp[1]->probeType = 15;  // a TO probe
    setParamTO(52, 81, 175, 33, "09:45");
    TrendIndexList[0] = TrendIndex{};
    std::strcpy(TrendIndexList[0].name, "Vm");
    TrendIndexList[0].num_spectre = 1;
    TrendIndexList[0].direction = -1;
    TrendIndexList[0].inUse = 1;
    trend_index = 1;
    current_color[1] = 0x123456;
    flag_alarm = 1;
    CurrentParamEmb = kDefaultParamEmb;
    CurrentParamEmb.threshold = 9;
    CurrentParamSpectre.threshold = 31;
  }
  void TearDown() override {
    saved_->restore();
    TempRootTest::TearDown();
  }
  std::unique_ptr<PresetGlobals> saved_;
  // Changes every global the preset holds.
  static void scramble() {
    // The values assigned directly here differ from those of SetUp, for example trend_index 0
    // against 1 and emboli threshold 1 against 9, so a later check for the SetUp value proves that
    // the load wrote it.
    mode_widget = 1;
    num_config = 1;
    loadDefaultParameters(1);
    setParamTO(1, 1, 1, 1, "");
    TrendIndexList[0] = TrendIndex{};
    TrendIndexPos[0] = 1;
    trend_index = 0;
    current_color[1] = 0;
    flag_alarm = 0;
    CurrentParamEmb.threshold = 1;
    CurrentParamSpectre.threshold = 1;
  }
  static int load(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    // A result of -2 keeps a file that could not be opened apart from -1, the loader's refusal.
    if (!f) return -2;
    int r = loadConfigurationPreset(f, path.c_str());
    fclose(f);
    return r;
  }
};

TEST_F(ConfigPresetTest, PresetComesBackAsSaved) {
  ASSERT_EQ(saveConfigurationPreset("Carotid left"), 0);
  std::string path = dev("/home/listConfig/Carotid left");
  std::string bytes = readBytes(path);
  ASSERT_GE(bytes.size(), 4u);
  // The file begins with the mode word. The module's bit is absent because SetUp cleared
  // mode_module_Q7.
  EXPECT_EQ(records::getU32(reinterpret_cast<const uint8_t*>(bytes.data()), 0), 0x1000002u);
  scramble();
  ASSERT_EQ(load(path), 1);
  EXPECT_EQ(mode_widget, 2);
  EXPECT_EQ(num_config, 3);
  EXPECT_EQ(pCurrentDopp[1]->depth, 55);
  EXPECT_EQ(CurrentParamTO.age, 52);
  EXPECT_STREQ(CurrentParamTO.timePressure, "09:45");
  EXPECT_STREQ(TrendIndexList[0].name, "Vm");
  // SetUp stored only the direction in the record and scramble left 1 here, so -1 shows that the
  // load derived the position from the record.
  EXPECT_EQ(TrendIndexPos[0], -1);
  EXPECT_EQ(trend_index, 1);
  EXPECT_EQ(current_color[1], 0x123456u);
  EXPECT_EQ(flag_alarm, 1);
  EXPECT_EQ(CurrentParamEmb.threshold, 9);
  EXPECT_EQ(CurrentParamSpectre.threshold, 31);
  // Loading also keeps the gate's power as the preset's starting power, which a later save may
  // write back.
  EXPECT_EQ(powerconsigne_init[1], pCurrentDopp[1]->power);
}

TEST_F(ConfigPresetTest, ModeWordFollowsLayoutAndModule) {
  struct Case {
    int resolOK, module;
    // The table separates the two contributions: the current layout adds 0x1000000 and the module
    // adds 0x10, each on top of 2.
    uint32_t mode;
  } cases[] = {{1, 0, 0x1000002}, {1, 1, 0x1000012}, {0, 1, 0x12}, {0, 0, 2}};
  for (const Case& c : cases) {
    flag_resol_monit_OK = c.resolOK;
    mode_module_Q7 = c.module;
    EXPECT_EQ(presetModeWord(), c.mode);
    ASSERT_EQ(saveConfigurationPreset("p"), 0);
    scramble();
    mode_module_Q7 = c.module;
    ASSERT_EQ(load(dev("/home/listConfig/p")), 1);
    EXPECT_STREQ(TrendIndexList[0].name, "Vm");
    // The old layout has no direction: forward.
    EXPECT_EQ(TrendIndexList[0].direction, c.resolOK ? -1 : 1);
    // Puts back SetUp's direction, so that each case saves the same record whatever the load
    // before it left there.
    TrendIndexList[0].direction = -1;
  }
}

TEST_F(ConfigPresetTest, RefusedNamesWriteNothing) {
  const char* refused[] = {"", "a/b", "left:right", "why?", "x*", "[a]", "a|b", "a+b", "a=b", "a;b", "a,b"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(saveConfigurationPreset(name), -1);
  }
  // An empty folder also shows that a refused save left no temporary file behind.
  EXPECT_TRUE(std::filesystem::is_empty(dev(CONFIG_PRESET_DIR)));
  // Only the first 49 characters are checked.
  std::string late = std::string(49, 'n') + "?";
  EXPECT_EQ(saveConfigurationPreset(late.c_str()), 0);
}

TEST_F(ConfigPresetTest, NamesAreCheckedByCharactersAndNeverLeaveTheFolder) {
  // 40 two-byte letters, then '?': the 41st character, past the 49th byte.
  std::string accented;
  for (int i = 0; i < 40; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(saveConfigurationPreset((accented + "?").c_str()), -1);
  // A '/' is refused wherever it stands.
  std::string deep = std::string(60, 'n') + "/../../config/patient.cfg";
  EXPECT_EQ(saveConfigurationPreset(deep.c_str()), -1);
  EXPECT_TRUE(std::filesystem::is_empty(dev(CONFIG_PRESET_DIR)));
  // The same 80 bytes without the '?' are accepted, so the first refusal came from that character
  // and not from the length.
  EXPECT_EQ(saveConfigurationPreset(accented.c_str()), 0);
}

TEST_F(ConfigPresetTest, OlderGateRecordGetsRevisionTwoAndSliders) {
  // The record is saved with revision 1 and slider 5 as they stand; the change to 77 happens when
  // it is applied on loading.
  pCurrentDopp[0]->recordRevision = 1;
  pCurrentDopp[0]->baseline = 77;
  pCurrentDopp[0]->speedSlider = 5;
  ASSERT_EQ(saveConfigurationPreset("old"), 0);
  scramble();
  ASSERT_EQ(load(dev("/home/listConfig/old")), 1);
  EXPECT_EQ(pCurrentDopp[0]->recordRevision, 2);
  EXPECT_EQ(pCurrentDopp[0]->speedSlider, 77);
  EXPECT_EQ(pCurrentDopp[0]->speedSlider2, 77);
}

TEST_F(ConfigPresetTest, CutPresetLeavesTheConfigurationAsItWas) {
  ASSERT_EQ(saveConfigurationPreset("cut"), 0);
  std::string path = dev("/home/listConfig/cut");
  std::string bytes = readBytes(path);
  // Cutting at the end leaves the gate records near the front intact, so the fault shows up only
  // after good data. A loader that applied values as it read them would leave half a configuration
  // here.
  writeBytes(path, bytes.substr(0, bytes.size() - 30));
  scramble();
  EXPECT_EQ(load(path), -1);
  EXPECT_EQ(num_config, 1);
  EXPECT_EQ(trend_index, 0);
  EXPECT_EQ(CurrentParamEmb.threshold, 1);
}

// A preset whose gate holds a power index outside the table, or that has
// bytes after its block, is refused like a cut one: nothing of it is used.
TEST_F(ConfigPresetTest, OutOfRangeOrLongerPresetLeavesTheConfigurationAsItWas) {
  ASSERT_EQ(saveConfigurationPreset("bad"), 0);
  const std::string path = dev("/home/listConfig/bad");
  const std::string good = readBytes(path);
  std::string power = good;
  power[4 + 8 + 0] = char(200);  // gate 0's power, after the mode word and two words
  // Three faults in turn: a power of 200, one byte too many, and 184 extra bytes, the length of
  // one more gate record.
  for (const std::string& bytes : {power, good + "x", good + std::string(184, '\0')}) {
    writeBytes(path, bytes);
    scramble();
    const int before = pCurrentDopp[0]->power;
    EXPECT_EQ(load(path), -1);
    EXPECT_EQ(pCurrentDopp[0]->power, before);
    EXPECT_EQ(CurrentParamEmb.threshold, 1);
  }
  writeBytes(path, good);
  // The undamaged bytes still load, so the refusals above come from the changes and not from the
  // path or the scrambled globals.
  EXPECT_EQ(load(path), 1);
}

// Seeded damage of a saved preset: every run ends in the refusal (the
// configuration as it was) or in gate records whose settings lie in the
// board tables' ranges.
TEST_F(ConfigPresetTest, DamagedPresetsNeverLoadAnOutOfRangeGate) {
  ASSERT_EQ(saveConfigurationPreset("mutated"), 0);
  const std::string path = dev("/home/listConfig/mutated");
  const std::string good = readBytes(path);
  mutation::Plan plan;
  plan.boundaries = {4, 12};
  plan.words = {0, 4, 8};
  for (int g = 0; g < 4; ++g) {
    // Gate records are 184 bytes each and start at 12, after the mode word and two words, so gate
    // 3 begins at 12 + 552 = 564.
    const size_t gate = 12 + 184 * size_t(g);
    plan.boundaries.push_back(gate);
    for (size_t field : {0u, 1u, 2u, 4u, 11u, 20u, 21u}) plan.indices.push_back({gate + field, {8, 33, 200, 255}});
  }
  // Counted back from the end, so the offset does not depend on the size of what lies between the
  // gates and these last 68 bytes. The byte altered next is the tenth from the end.
  plan.boundaries.push_back(good.size() - 68);
  plan.indices.push_back({good.size() - 68 + 58, {31, 255}});
  for (const auto& v : mutation::variants(good, plan)) {
    SCOPED_TRACE(v.what);
    writeBytes(path, v.bytes);
    scramble();
    // Both results are allowed, because a damaged byte can still hold a permitted value; what
    // matters is the state each result leaves.
    if (load(path) != 1) {
      EXPECT_EQ(CurrentParamEmb.threshold, 1);  // nothing of the file was taken
      continue;
    }
    for (int g = 0; g < 4; ++g) {
      // The live gate is turned back into a stored record so that gateRecordOutOfRange can judge
      // it; a null result means it found no field out of range.
      StructSondeArchive stored;
      fillStructSondeArchive(&stored, pCurrentDopp[g]);
      EXPECT_EQ(gateRecordOutOfRange(stored), nullptr) << "gate " << g;
    }
  }
}

TEST_F(ConfigPresetTest, PresetThatCannotBeCreatedIsReported) {
  // SetUp created this folder. With it gone the save has to report failure instead of creating the
  // folder itself.
  std::filesystem::remove_all(dev(CONFIG_PRESET_DIR));
  EXPECT_EQ(saveConfigurationPreset("nowhere"), -1);
}

}  // namespace
