// Every file reader of the shared library fed seeded damage of a good file:
// each run ends in the reader's refusal or in a record whose table indices
// lie in their tables, never in a crash, a sanitizer report or a hang.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/archive/archive_file.h"
#include "common/archive/config_block.h"
#include "common/archive/letter.h"
#include "common/archive/letter_model.h"
#include "common/export/export_settings.h"
#include "common/records/device_options.h"
#include "common/records/fiche_patient.h"
#include "common/records/vessel_list.h"
#include "common/tests/file_mutations.h"
#include "common/tests/temp_root.h"
#include "devlib/board_tables.h"

namespace {

class ReaderMutation : public TempRootTest {
 protected:
  // The letter and the vessel list are global and would outlive the test, so they are emptied
  // here. The base class goes last because it removes the device root.
  void TearDown() override {
    freeLetter();
    GetListVessel("none");
    TempRootTest::TearDown();
  }
  // The file of `bytes` opened for reading.
  FILE* open(const std::string& bytes) {
    // Each variant overwrites the same file, so the caller closes the stream before opening the
    // next one.
    const std::string path = dev("/tmp/mutated");
    writeBytes(path, bytes);
    return fopen(path.c_str(), "rb");
  }
  // The undamaged bytes come from the library's own writers, so the offsets planned in the tests
  // below must follow what those writers put out.
  std::string written(const std::function<void(FILE*)>& writer) {
    const std::string path = dev("/tmp/good");
    FILE* f = fopen(path.c_str(), "wb");
    writer(f);
    fclose(f);
    return readBytes(path);
  }
};

// Each value here has to pass the range checks, since the variants include a cut at the full
// length, which is the undamaged file. Gate 3 alone gets probe type 0, and the depths run from 40
// to 43.
ConfigurationBlock sampleBlock() {
  ConfigurationBlock b;
  b.mode_widget = 2;
  b.num_config = 4;
  for (int g = 0; g < 4; ++g) {
    StructSondeArchive& s = b.gates[g];
    s.probeType = uint8_t(g == 3 ? 0 : 3);
    s.probeCode = 2;
    s.depth = uint8_t(40 + g);
    s.gate = 6;
    s.power = 7;
    s.gain = 12;
    s.filter = 3;
    s.resolution = 9;
    s.depthGated = 1;
    s.recordRevision = 2;
  }
  b.trend_index = 1;
  b.trends[0].inUse = 1;
  b.paramSpectre.modeM = 1;
  b.paramSpectre.modeMValue[0] = 28;
  b.paramSpectre.modeMGain[0] = 6;
  b.paramSpectre.modeMGain[1] = 6;
  return b;
}

// The offsets inside a block written with the current layout and no input slots.
void planBlock(size_t at, mutation::Plan& plan) {
  // Two 32-bit words come first, then four gate records of 184 bytes. With the block at 0, gate 2
  // starts at 8 + 184 * 2 = 376, and its depth byte is at 377.
  plan.boundaries.push_back(at);
  plan.words.push_back(at);
  plan.words.push_back(at + 4);
  for (int g = 0; g < 4; ++g) {
    const size_t gate = at + 8 + 184 * size_t(g);
    plan.boundaries.push_back(gate);
    plan.indices.push_back({gate + 0, {8, 200, 255}});    // power
    plan.indices.push_back({gate + 1, {0, 9, 83, 255}});  // depth
    plan.indices.push_back({gate + 2, {32, 255}});        // window
    plan.indices.push_back({gate + 3, {3, 255}});         // probe code
    plan.indices.push_back({gate + 4, {11, 18, 255}});    // probe type
    plan.indices.push_back({gate + 11, {17, 255}});       // resolution
    plan.indices.push_back({gate + 14, {1}});             // high speed on resolution 9
    plan.indices.push_back({gate + 20, {33, 255}});       // gain
    plan.indices.push_back({gate + 21, {4, 255}});        // filter
  }
}

// Both range checks return null when nothing is out of range. A block that was read successfully
// must pass them for all four gates and both M-mode entries.
void expectBlockInRange(const ConfigurationBlock& b) {
  for (int g = 0; g < 4; ++g) EXPECT_EQ(gateRecordOutOfRange(b.gates[g]), nullptr) << "gate " << g;
  for (int u = 0; u < 2; ++u)
    EXPECT_EQ(modeMSettingOutOfRange(b.paramSpectre.modeM, b.paramSpectre.modeMValue[u], b.paramSpectre.modeMGain[u], 0),
              nullptr);
}

TEST_F(ReaderMutation, ConfigurationBlock) {
  // The mode is handed to writer and reader separately, so both must get the same value for the
  // layouts to agree.
  const uint32_t mode = CONFIG_MODE_CURRENT_LAYOUT | CONFIG_MODE_MONITORING;
  const ConfigurationBlock good = sampleBlock();
  const std::string bytes = written([&](FILE* f) { writeConfigurationBlock(f, mode, good); });
  mutation::Plan plan;
  planBlock(0, plan);
  plan.boundaries.push_back(bytes.size() - 68);  // spectrum parameters
  // These offsets count from the end, where the spectrum parameters take the last 68 bytes; 56 and
  // 58 bytes into them lie 12 and 10 bytes before the end.
  plan.indices.push_back({bytes.size() - 68, {2, 255}});
  plan.indices.push_back({bytes.size() - 68 + 56, {51, 255}});
  plan.indices.push_back({bytes.size() - 68 + 58, {31, 255}});
  int refused = 0;
  for (const auto& v : mutation::variants(bytes, plan)) {
    SCOPED_TRACE(v.what);
    FILE* f = open(v.bytes);
    ConfigurationBlock b;
    if (readConfigurationBlock(f, mode, &b) == 0)
      expectBlockInRange(b);
    else
      ++refused;
    fclose(f);
  }
  // A variant may be accepted or refused, so the loop alone would also pass if no damage were ever
  // noticed. At least one refusal is required.
  EXPECT_GT(refused, 0);
}

ArchiveMonitoring sampleArchive() {
  ArchiveMonitoring a;
  std::strcpy(a.patient.fileExam, "monit261212_101500");
  std::strcpy(a.patient.Name, "Martin");
  a.patient.typeExam = 2;
  a.mode = CONFIG_MODE_CURRENT_LAYOUT | CONFIG_MODE_MONITORING;
  a.config = sampleBlock();
  ParamMonitoring& p = a.monitoring;
  p.nb_col_env = 400;
  p.val_time_current = 400;
  p.current_time = 2;
  p.trend_speed = 2;
  p.num_last_colonne = 100;
  for (auto& t : p.tab_trend) t.assign(2, 1.5f);
  p.tab_embole.assign(2, 1);
  ArchiveEvent marker;
  marker.type = EVENT_MARKER;
  marker.time = 5678;
  // Four bytes are copied so that the zero ending the three dashes goes along.
  std::memcpy(marker.detail + 4, "---", 4);
  p.events = {marker};
  p.nb_buffer_file = 3;
  std::strcpy(a.name_config, "Carotids");
  a.time = 101500;
  return a;
}

// The letter is not part of ArchiveMonitoring: it is set through global state before writing, with
// one run over characters 0 to 4, "Dear". It is freed after writing so that the first variant
// starts without it.
TEST_F(ReaderMutation, MonitoringArchiveWithItsLetter) {
  setLetterText("Dear colleague");
  ASSERT_TRUE(appendSegLetter(0, 4, LetterAttrs{}));
  const std::string bytes = written([&](FILE* f) { writeArchiveFile(f, sampleArchive(), nullptr); });
  freeLetter();
  mutation::Plan plan;
  // 556 + 325 = 881 is both a boundary and a damaged word. The configuration block follows it at
  // 885, which puts its first gate record at 893.
  plan.boundaries = {4, 556, 556 + 325, 556 + 325 + 4};
  plan.words = {0, 556 + 325};
  planBlock(556 + 325 + 4, plan);
  // The end: letter, its runs, the fixed tail before it.
  for (size_t back : {4u, 40u, 80u, 120u, 160u}) plan.boundaries.push_back(bytes.size() - back);
  plan.randomChanges = 96;
  for (const auto& v : mutation::variants(bytes, plan)) {
    SCOPED_TRACE(v.what);
    FILE* f = open(v.bytes);
    ArchiveMonitoring a;
    if (readArchiveFile(f, &a) == 0) {
      expectBlockInRange(a.config);
      // An accepted archive may come without a letter, and then there are no runs to check.
      // Otherwise a run may end at the text's length but not beyond it.
      if (text_letter) {
        for (const Seg_letter* s = first_seg; s; s = s->next) EXPECT_LE(size_t(s->end), strlen(text_letter));
      }
    }
    // Done after a refusal too, because the reader may have filled part of the archive or the
    // letter before giving up, and the next variant must not see it.
    releaseArchive(&a);
    freeLetter();
    fclose(f);
  }
}

TEST_F(ReaderMutation, LetterModel) {
  LetterModel model;
  model.text = "Dear colleague, findings:";
  // One run names a font and the other has none, so both forms are written. They cover "Dear" (0
  // to 4) and "colleague" (5 to 14).
  model.runs.push_back({0, 4, std::string("Helvetica12"), 1, 2, 3, 4});
  model.runs.push_back({5, 14, std::nullopt, 5, 6, 7, 8});
  const std::string bytes = written([&](FILE* f) { writeModelLetter(f, model); });
  mutation::Plan plan;
  // The text of 25 characters sits between a 4-byte word and its ending zero, so this is 4 + 25 +
  // 1 = 30 and the next boundary is 58.
  const size_t runs = 4 + model.text.size() + 1;
  plan.boundaries = {4, runs, runs + 28, runs + 28 + 4, bytes.size() - 28};
  plan.words = {0, runs, runs + 4, runs + 8, runs + 28, bytes.size() - 28, bytes.size() - 24};
  for (const auto& v : mutation::variants(bytes, plan)) {
    SCOPED_TRACE(v.what);
    FILE* f = open(v.bytes);
    LetterModel back;
    if (readModelLetter(f, &back) == 0)
      for (const ModelRun& r : back.runs) {
        // The three checks together give 0 <= start <= end <= text size, so a run can be empty or
        // reach the end of the text but cannot index outside it.
        EXPECT_LE(0, r.start);
        EXPECT_LE(r.start, r.end);
        EXPECT_LE(size_t(r.end), back.text.size());
      }
    fclose(f);
  }
}

TEST_F(ReaderMutation, VesselList) {
  std::filesystem::create_directories(dev("/home/config/translation"));
  // Each territory is a # line, a count and that many names; Neck covers a count of 0.
  const std::string good = "#Anterior\n2\nMCA\nACA\n#Posterior\n1\nPCA\n#Neck\n0\n";
  mutation::Plan plan;
  for (size_t at = good.find('\n'); at != std::string::npos; at = good.find('\n', at + 1)) plan.boundaries.push_back(at + 1);
  for (const auto& v : mutation::variants(good, plan)) {
    SCOPED_TRACE(v.what);
    writeBytes(dev("/home/config/translation/vessel_list.en"), v.bytes);
    GetListVessel("en");
    // GetListVessel's result is judged by the table alone: whatever the damage, each count must
    // match the names held, and each name must end inside its array.
    for (const VesselTerritory& t : VesselList_tab) {
      EXPECT_LE(0, t.count);
      EXPECT_EQ(t.vessels.size(), size_t(t.count));
      EXPECT_LT(strnlen(t.name, sizeof t.name), sizeof t.name);
      for (const auto& name : t.vessels) EXPECT_LT(strnlen(name.data(), name.size()), name.size());
    }
  }
}

// The text configuration files: patient card, user card, device options.
TEST_F(ReaderMutation, PatientUserAndOptionsFiles) {
  FichePatient patient{};
  std::strcpy(patient.fileExam, "exam261212_101500");
  std::strcpy(patient.Name, "Martin");
  std::strcpy(patient.FirstName, "Anne");
  writeFichePatient(&patient);
  FicheUser user{};
  std::strcpy(user.NameSection, "User1");
  std::strcpy(user.Name, "Durand");
  writeUserInFileInit(&user);
  writeBytes(dev("/home/configOndix.cfg"),
             "[Ondix]\nType ondix = TCD\nMode record spectre = 1\n[Sondes]\nSonde 2M = yes\n[Offset]\nOffset_2M = 3\n");
  struct Reader {
    const char* file;
    std::function<void()> read;
  };
  // The return values are dropped, since refusing and accepting are both allowed. What counts is
  // the global records the readers fill, checked after every variant.
  const Reader readers[] = {
      {"/home/config/patient.cfg", [] { readFichePatient(); }},
      {"/home/config/fileInit.cfg", [] { readUserInFileInit(); }},
      {"/home/configOndix.cfg", [] { readConfigOndixInFile(); }},
  };
  for (const Reader& r : readers) {
    const std::string good = readBytes(dev(r.file));
    ASSERT_FALSE(good.empty()) << r.file;
    mutation::Plan plan;
    for (size_t at = good.find('\n'); at != std::string::npos; at = good.find('\n', at + 1)) plan.boundaries.push_back(at + 1);
    // A boundary also falls right after each equals sign, so cuts and insertions hit the start of
    // a value as well as the start of a line.
    for (size_t at = good.find('='); at != std::string::npos; at = good.find('=', at + 1)) plan.boundaries.push_back(at + 1);
    plan.randomChanges = 24;
    for (const auto& v : mutation::variants(good, plan)) {
      SCOPED_TRACE(std::string(r.file) + ": " + v.what);
      writeBytes(dev(r.file), v.bytes);
      r.read();
      // strnlen gives the full size when it finds no zero, so a smaller result proves that the
      // field is terminated.
      EXPECT_LT(strnlen(CurrentPatient.Name, sizeof CurrentPatient.Name), sizeof CurrentPatient.Name);
      EXPECT_LT(strnlen(CurrentUser.Name, sizeof CurrentUser.Name), sizeof CurrentUser.Name);
      EXPECT_LT(strnlen(type_ondix, sizeof type_ondix), sizeof type_ondix);
    }
    // The good file goes back before the next reader's turn, so damage does not carry over from
    // one file to another.
    writeBytes(dev(r.file), good);
  }
  // The device options are global and the fixture's TearDown leaves them alone, so this test
  // resets them itself.
  resetConfigOndix();
}

// The export dialog's settings: a damaged file never gives a directory or a
// filter longer than the dialog's fields.
TEST_F(ReaderMutation, ExportSettings) {
  writeFileDialogCfg("/media/usb/exports/2026", 2, "*.txt", 4);
  const std::string good = readBytes(dev("/home/config/fileDialog.cfg"));
  ASSERT_FALSE(good.empty());
  mutation::Plan plan;
  for (size_t at = good.find('\n'); at != std::string::npos; at = good.find('\n', at + 1)) plan.boundaries.push_back(at + 1);
  for (size_t at = good.find('='); at != std::string::npos; at = good.find('=', at + 1)) plan.boundaries.push_back(at + 1);
  plan.randomChanges = 32;
  std::vector<mutation::Variant> runs = mutation::variants(good, plan);
  // Values longer than the fields, and a directory climbing out of its medium.
  for (const std::string& value : {std::string(1100, 'd'), std::string(40, 'f'), std::string("../../..")}) {
    std::string long_dir = good;
    // 23 is the length of the directory written above, as 5 is that of "*.txt". Both must stand in
    // the file as written: replace throws when find gives npos. Every value is tried in both
    // fields.
    long_dir.replace(long_dir.find("/media/usb/exports/2026"), 23, value);
    runs.push_back({"rootdir " + value.substr(0, 8), long_dir});
    std::string long_filter = good;
    long_filter.replace(long_filter.find("*.txt"), 5, value);
    runs.push_back({"filter " + value.substr(0, 8), long_filter});
  }
  for (const auto& v : runs) {
    SCOPED_TRACE(v.what);
    writeBytes(dev("/home/config/fileDialog.cfg"), v.bytes);
    char dir[kExportDirSize];
    char filter[kExportFilterSize];
    int medium = 0, kind = 0;
    // With no zero in either buffer beforehand, a terminator found after the call must come from
    // the reader, even when it refuses the file.
    std::memset(dir, 'x', sizeof dir);
    std::memset(filter, 'x', sizeof filter);
    readFileDialogCfg(dir, &medium, filter, &kind);
    EXPECT_LT(strnlen(dir, sizeof dir), sizeof dir);
    EXPECT_LT(strnlen(filter, sizeof filter), sizeof filter);
  }
}

}  // namespace
