// Every file reader of tcddiag fed seeded damage of a good file: protocols,
// examinations, restore copies, vessel files and the probe file. Each run
// ends in the reader's refusal or in records whose settings lie in the board
// tables' ranges and whose file names stay in their folder; never in a crash,
// a sanitizer report or a hang.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/archive/letter.h"
#include "common/records/fiche_patient.h"
#include "common/records/plain_name.h"
#include "common/tests/file_mutations.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/probe_file.h"
#include "diag/files/proto_file.h"
#include "diag/files/review_settings.h"
#include "diag/files/vessel_file.h"
#include "diag/review/review_window.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/tests/bytes.h"
#include "diag/tests/diag_root.h"

namespace {

// Record sizes in the files. The offsets planned below build on them, so a change of format must
// be followed here; otherwise the damage would land on other fields than the ones named.
constexpr size_t kVesselRecord = 240;
constexpr size_t kParam = 248;

// Plans damage to one settings record that starts at offset at. Each entry gives a byte and the
// values to put there, chosen outside the range of that setting. The M-mode entries lie in the
// block that starts at byte 36, so its depth is at 92 and its gain at 94.
void indicesOfParam(size_t at, mutation::Plan& plan) {
  plan.boundaries.push_back(at);
  plan.indices.push_back({at + 0, {8, 200}});       // power
  plan.indices.push_back({at + 1, {9, 83, 255}});   // depth
  plan.indices.push_back({at + 2, {32, 255}});      // window
  plan.indices.push_back({at + 3, {0, 3, 255}});    // probe frequency
  plan.indices.push_back({at + 8, {14, 17, 255}});  // resolution, high speed on
  plan.indices.push_back({at + 16, {33, 255}});     // gain
  plan.indices.push_back({at + 17, {4, 255}});      // filter
  plan.indices.push_back({at + 36, {2}});           // M-mode
  plan.indices.push_back({at + 36 + 56, {83}});     // M-mode depth
  plan.indices.push_back({at + 36 + 58, {31}});     // M-mode gain
}

// Reading changes globals as well as the returned records: the letter, the rings, the probe
// records and the current settings. SetUp and TearDown bring them to a known state, so no test
// sees what another one read.
class ReaderMutation : public DiagRootTest {
 protected:
  void SetUp() override {
    DiagRootTest::SetUp();
    kept_spectre_ = CurrentParamSpectre;
    // The vessel files go to and come from this folder; the vessel file test reads them there by
    // path.
    setWorkingSetDir(DIR_RESTORE_EXAM);
    freeLetter();
    std::memset(str_global_comment, 0, sizeof str_global_comment);
  }
  void TearDown() override {
    freeLetter();
    buff_spectre_length = BUFF_SPECTRE_MAX;
    clearRings();
    initCurrentPenRecords();
    // The probe files read here set the unit's settings (M-mode on among them).
    CurrentParamSpectre = kept_spectre_;
    DiagRootTest::TearDown();
  }
  ParamSpectre kept_spectre_{};

  // Two vessels of full settings; the first acquired.
  static std::unique_ptr<Exam> makeExam() {
    // Every setting must be in range, because the files written from this examination serve as the
    // good ones. The list, the header's count and the acquired vessel's blocks have to agree for
    // the same reason.
    auto exam = std::make_unique<Exam>();
    std::strcpy(exam->head.name, "Carotid");
    exam->vessels.emplace_back(create_exam("ICA", SIDE_RIGHT));
    exam->vessels.emplace_back(create_exam("MCA", SIDE_LEFT));
    exam->head.nb_vaisseau = 2;
    for (auto& v : exam->vessels) {
      ParamDop& p = v->param;
      // Record version 2 keeps the reader from filling in the defaults of version 1.
      p.version = 2;
      p.probefrequency = 2;
      p.pulse = 1;
      p.powerconsigne = 7;
      p.depth = 50;
      p.gate = 10;
      p.resolcode = 9;
      p.gain = 12;
      p.filtre = 3;
      p.spectre.modeM = 1;
      p.spectre.modeMValue[0] = 30;
      p.spectre.modeMGain[0] = 6;
    }
    Vessel& ica = *exam->vessels[0];
    // Acquiring only the first vessel gives the saved file both layouts: a record followed by
    // spectrum blocks and one without. planVessels counts on this order.
    ica.v.acquired = 1;
    std::strcpy(ica.v.file_name, "file_vaisseau0");
    ica.blocks.resize(NB_BLOCKS_VESSEL);
    auto patient = std::make_shared<FichePatient>();
    std::strcpy(patient->fileExam, "exam261212_101500");
    patient->typeExam = 2;
    exam->patient = patient;
    exam->user = std::make_shared<FicheUser>();
    searchAllVisavis(exam.get());
    return exam;
  }

  // What an accepted file has to guarantee: paramDopOutOfRange returns null when all is in range,
  // and an acquired vessel's name is checked against its field size, since damage may have removed
  // the terminator.
  static void expectValid(const Exam& exam) {
    for (const auto& v : exam.vessels) {
      EXPECT_EQ(paramDopOutOfRange(v->param), nullptr) << v->v.name;
      if (v->v.acquired) {
        EXPECT_TRUE(isPlainName(v->v.file_name, sizeof v->v.file_name));
      }
    }
  }

  // Collects what a writer puts into a temporary file. It uses EXPECT because gtest's ASSERT
  // macros cannot be used in a function that returns a value.
  static std::string bytesOf(const std::function<int(FILE*)>& writer) {
    FILE* f = std::tmpfile();
    EXPECT_EQ(writer(f), 0);
    std::string bytes = slurp(f);
    std::fclose(f);
    return bytes;
  }

  // Runs the examination reader over the variants of `good`.
  void examVariants(const std::string& good, const mutation::Plan& plan) {
    // Refusal is a valid outcome for a single variant, so the loop alone would also pass with a
    // reader that refuses everything; this count rules that out.
    int accepted = 0;
    for (const auto& v : mutation::variants(good, plan)) {
      SCOPED_TRACE(v.what);
      FILE* f = memReader(v.bytes);
      std::unique_ptr<Exam> exam(loadProtoExam(f, "mutated"));
      std::fclose(f);
      if (exam) {
        ++accepted;
        expectValid(*exam);
      }
      // The letter is a global that does not go away with the Exam, so it is freed after refused
      // files too.
      freeLetter();
    }
    EXPECT_GT(accepted, 0);  // the good file and harmless changes still read
  }
};

TEST_F(ReaderMutation, Protocol) {
  auto exam = makeExam();
  const std::string good = bytesOf([&](FILE* f) { return saveProto(exam.get(), f); });
  mutation::Plan plan;
  plan.boundaries = {4, 4 + 92};
  // The version word at 0 and the vessel count at 84.
  plan.words = {0, 4 + 80};
  for (size_t k = 0; k < 2; ++k) {
    // The vessel records start at 96 and 584, and their settings 240 bytes later, at 336 and 824.
    const size_t vessel = 4 + 92 + k * (kVesselRecord + kParam);
    plan.boundaries.push_back(vessel);
    indicesOfParam(vessel + kVesselRecord, plan);
  }
  for (const auto& v : mutation::variants(good, plan)) {
    SCOPED_TRACE(v.what);
    FILE* f = memReader(v.bytes);
    std::unique_ptr<Exam> back(loadProto(f, "mutated"));
    std::fclose(f);
    if (back) expectValid(*back);
  }
}

// The offsets of the vessel section's records in a file written by saveProtoExam.
void planVessels(const std::string& good, mutation::Plan& plan) {
  // Adds the general damage to tagged sections first; the loop then walks the tags to find fields
  // inside the protocol and vessel sections. The search string has an explicit length because its
  // fourth byte is zero.
  mutation::addTaggedSections(good, plan);
  for (size_t at = good.find(std::string("TAG\0", 4)); at != std::string::npos;
       at = good.find(std::string("TAG\0", 4), at + 1)) {
    uint32_t type;
    // Copied rather than read through a cast pointer, as a section may start at any alignment. The
    // type follows the four tag bytes, and the section's data starts at byte 12.
    std::memcpy(&type, &good[at + 4], 4);
    if (type == SECTION_EXAM_PROTO) plan.words.push_back(at + 12 + 80);  // vessel count
    if (type != SECTION_EXAM_VESSELS) continue;
    const size_t first = at + 12;
    // The file holds NB_BLOCKS_STORED blocks for an acquired vessel, whatever number the vessel
    // has in memory; the offset of its settings depends on this.
    const size_t blocks = size_t(NB_BLOCKS_STORED) * sizeof(SpectrumBlock);
    plan.names.push_back({first + 140, 20});
    indicesOfParam(first + kVesselRecord + blocks, plan);
    // The second vessel is not acquired, so its settings follow its record directly, with no
    // blocks between.
    const size_t second = first + kVesselRecord + blocks + kParam;
    plan.boundaries.push_back(second);
    indicesOfParam(second + kVesselRecord, plan);
  }
}

TEST_F(ReaderMutation, Examination) {
  // Letter and comment are globals that SetUp emptied; they are filled before saving so that the
  // good file is written with both present.
  setLetterText("Dear colleague");
  std::strcpy(str_global_comment, "stenosis");
  auto exam = makeExam();
  const std::string good = bytesOf([&](FILE* f) { return saveProtoExam(exam.get(), f, SAVE_MODE_EXAM); });
  mutation::Plan plan;
  plan.boundaries = {4, 4 + 552};
  plan.words = {0};
  planVessels(good, plan);
  examVariants(good, plan);
}

TEST_F(ReaderMutation, RestoreCopy) {
  auto exam = makeExam();
  const std::string good = bytesOf([&](FILE* f) { return saveProtoExam(exam.get(), f, SAVE_MODE_RESTORE); });
  mutation::Plan plan;
  plan.boundaries = {4, 4 + 552};
  planVessels(good, plan);
  // A seed of its own gives this test a different but repeatable series of random changes.
  plan.seed = 2113;
  examVariants(good, plan);
}

TEST_F(ReaderMutation, VesselFile) {
  clearRings();
  num_last_colonne = buff_spectre_length - 6;
  // Fills the last six columns with sound counts from 0 to 4, all within the limit. The count is
  // stored in the first four bytes of a column's entry.
  for (int c = num_last_colonne; c < buff_spectre_length; ++c) {
    const uint32_t count = uint32_t(c % 5);
    std::memcpy(tab_sound_track_order[c], &count, 4);
  }
  Vessel vessel;
  ASSERT_EQ(saveImageInFile(&vessel, 3), 0);
  const std::string good = readFile("/home/RestoreExam/file_vaisseau3");
  mutation::Plan plan;
  mutation::addTaggedSections(good, plan);
  for (const auto& v : mutation::variants(good, plan)) {
    SCOPED_TRACE(v.what);
    writeFile("/home/RestoreExam/file_vaisseau3", v.bytes);
    // Each variant starts from the vessel as saved, so values loaded from the previous variant
    // cannot hide a field that was not read.
    Vessel back = vessel;
    if (loadImageInFile(&back) == 0) {
      // A first column equal to the buffer length is allowed and means that no column is valid;
      // the loop below is then empty.
      EXPECT_GE(back.v.first_valid_col, 0);
      EXPECT_LE(back.v.first_valid_col, buff_spectre_length);
      for (int c = back.v.first_valid_col; c < buff_spectre_length; ++c)
        EXPECT_LE(soundCountOf(tab_sound_track_order[c]), MAX_SOUND_COUNT);
    }
  }
}

TEST_F(ReaderMutation, ProbeFile) {
  // Builds one global section and two probe sections that differ only in name and frequency, so a
  // value that ends up in the wrong probe's record can be told by its frequency.
  std::string good = "[Global]\nflag_modeM = 1\n";
  for (const char* probe : {"2M", "4M"})
    good += std::string("[Sonde ") + probe + "]\nprobefrequency = " + (probe[0] == '2' ? "2" : "4") +
            "\npulse = 1\npowerconsigne = 6\ndepth = 40\ngate = 10\nresolcode = 3\ngain = 12\nfiltre = 1\n"
            "depth_modeM[0] = 28\ngain_modeM[0] = 6\nflag_modeM = 1\n";
  writeFile(FILE_PARAM_SONDE, good);
  ASSERT_EQ(readParamProbeInFile(), 1);
  EXPECT_EQ(currentPenOf(4)->depth, 40);
  ASSERT_FALSE(good.empty());
  mutation::Plan plan;
  for (size_t at = good.find('['); at != std::string::npos; at = good.find('[', at + 1)) plan.boundaries.push_back(at);
  // The values that reach the board: 9x, 2xx and negative ones.
  for (const char* key : {"powerconsigne", "depth", "gate", "resolcode", "gain", "filtre", "probefrequency",
                          "gain_modeM[0]", "depth_modeM[0]"}) {
    // The line break before the key and the blank after it make the match exact: "depth" must not
    // hit "depth_modeM[0]". The planned position is the first character of the value, so "depth =
    // 40" turns into 90, 20 or -0.
    for (size_t at = good.find(std::string("\n") + key + " "); at != std::string::npos;
         at = good.find(std::string("\n") + key + " ", at + 1))
      plan.indices.push_back({good.find_first_not_of(" =", at + 1 + std::strlen(key)), {'9', '2', '-'}});
  }
  plan.randomChanges = 32;
  for (const auto& v : mutation::variants(good, plan)) {
    SCOPED_TRACE(v.what);
    // Back to the initial records first; values accepted from an earlier variant would otherwise
    // remain when this one is refused.
    initCurrentPenRecords();
    writeFile(FILE_PARAM_SONDE, v.bytes);
    readParamProbeInFile();
    // Whatever the reader returned, all five records must be in range, including those of
    // frequencies that have no section in the file.
    for (int f : {1, 2, 4, 8, 16}) EXPECT_EQ(paramDopOutOfRange(*currentPenOf(f)), nullptr) << f;
  }
  // A section with a power index of 200 (which wrapped into no byte check
  // before) leaves that probe's record as it was; the other section is read.
  initCurrentPenRecords();
  // A copy, not a reference: the read below works on the record itself.
  const ParamDop before = *currentPenOf(4);
  std::string bad = good;
  // rfind takes the last match, which is in the 4M section; 17 is the length of the replaced text.
  // The depth of 40 in that section is in range, but it must not be taken either, as a section is
  // accepted or refused as a whole.
  bad.replace(bad.rfind("powerconsigne = 6"), 17, "powerconsigne = 200");
  writeFile(FILE_PARAM_SONDE, bad);
  readParamProbeInFile();
  EXPECT_EQ(currentPenOf(4)->powerconsigne, before.powerconsigne);
  EXPECT_EQ(currentPenOf(4)->depth, before.depth);
  EXPECT_EQ(currentPenOf(2)->depth, 40);
}

// The review's settings: each damaged file gives values among the choices
// of the review's dialog.
TEST_F(ReaderMutation, ReviewSettings) {
  const int print_before = mode_config_print, comment_before = mode_display_comment,
            switch_before = flag_switch_vessel;
  // The highest allowed value of each setting. Both writers put their part into the same file,
  // which is read back once both are done.
  mode_config_print = 2;
  mode_display_comment = 1;
  flag_switch_vessel = 1;
  ASSERT_EQ(writeConfigPrintInFile(), 0);
  ASSERT_EQ(writeModeSwitchVesselInFile(), 0);
  const std::string good = readFile("/home/config/fileInit.cfg");
  ASSERT_FALSE(good.empty());
  mutation::Plan plan;
  for (size_t at = good.find('\n'); at != std::string::npos; at = good.find('\n', at + 1)) plan.boundaries.push_back(at + 1);
  for (size_t at = good.find('='); at != std::string::npos; at = good.find('=', at + 1)) {
    plan.boundaries.push_back(at + 1);
    // 9, 3 and a minus sign in place of the first digit lie outside both 0 to 2 and 0 to 1.
    plan.indices.push_back({good.find_first_not_of(' ', at + 1), {'9', '3', '-'}});
  }
  plan.randomChanges = 32;
  for (const auto& v : mutation::variants(good, plan)) {
    SCOPED_TRACE(v.what);
    writeFile("/home/config/fileInit.cfg", v.bytes);
    readConfigPrintInFile();
    EXPECT_TRUE(mode_config_print >= 0 && mode_config_print <= 2) << mode_config_print;
    EXPECT_TRUE(mode_display_comment == 0 || mode_display_comment == 1) << mode_display_comment;
    // This setting is checked through the reader's return value, while the two above are left in
    // globals.
    const int switched = readModeSwitchVesselInFile();
    EXPECT_TRUE(switched == 0 || switched == 1) << switched;
  }
  mode_config_print = print_before;
  mode_display_comment = comment_before;
  flag_switch_vessel = switch_before;
}

}  // namespace
