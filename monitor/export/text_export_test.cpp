// The text export writers on a tiny two-gate recording (20 columns at the end
// of the ring, 2 beats, 3 events) against golden files (the trend file of so
// short a recording has its header only), the velocities of
// kind 1 against the Doppler equation, the result file's variants, and a
// write failure that leaves no file.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/emboli/param_emb.h"
#include "common/processing/velocity.h"
#include "common/records/device_options.h"
#include "common/records/event_detail_pool.h"
#include "common/records/fiche_patient.h"
#include "devlib/board_tables.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/export/btb_export.h"
#include "monitor/export/envelope_export.h"
#include "monitor/export/result_files.h"
#include "monitor/export/trend_export.h"
#include "monitor/export/text_rows_testing.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/recording/recording_fixture.h"
#include "monitor/state/trend_slots.h"

namespace {

namespace fs = std::filesystem;
using export_test::cellsOf;
using export_test::linesOf;

constexpr int kColumns = 20;
constexpr int kFirst = kRingLength - kColumns;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TextExport : public rectest::RecordingFixture {
 protected:
  void SetUp() override {
    rectest::RecordingFixture::SetUp();
    setenv("ABLANG", "en_US", 1);
    std::copy(std::begin(tab_resol), std::end(tab_resol), savedResol_);
    const float resol[NB_RESOLUTION] = {7.69f,  10.07f, 12.68f, 15.63f, 19.53f, 25.04f, 30.52f, 39.06f, 47.64f,
                                        61.04f, 78.13f, 97.66f, 14.35f, 16.94f, 21.5f,  24.5f,  28.8f};
    std::copy(std::begin(resol), std::end(resol), tab_resol);
    savedSpectre_ = CurrentParamSpectre;
    savedPatient_ = CurrentPatient;
    savedEmb_ = CurrentParamEmb;
    savedCounts_ = monitorEmboli.counts;
    savedAnalog_ = flag_analog_IO;
    savedEmbole_ = flag_embole;
    savedStart_ = real_time_start;
    savedActive_ = num_spectre_actif;
    std::memcpy(savedFileName_, file_name, sizeof file_name);
    std::copy(std::begin(TrendIndexList), std::end(TrendIndexList), savedSlots_);
    const char* slotNames[4] = {"Vs", "IP", "", ""};
    for (int k = 0; k < 4; ++k) std::strcpy(TrendIndexList[k].name, slotNames[k]);

    for (int g : {0, 2}) {
      DoppGate& d = gates_[g];
      d.frequency = 2.0f;
      d.freqCode = 2;
      d.courbe = 7;
      d.depth = 30;
      d.gate = 8;
      d.power = 3;
      d.gain = 12;
      d.resolution = 4;
      d.diameter = 5;
    }
    gates_[0].angle = 30;
    gates_[0].modeEmbole = 1;
    gates_[2].angle = uint8_t(int8_t(-20));
    gates_[2].modeEmbole = 0;
    CurrentParamSpectre.showForward = 1;
    CurrentParamSpectre.showReverse = 1;
    flag_embole = 1;
    flag_analog_IO = 1;
    num_spectre_actif = 0;
    real_time_start = 93507;
    std::strcpy(file_name, "monit261212_093507");
    FichePatient p{};
    std::strcpy(p.Name, "BERNARD");
    std::strcpy(p.FirstName, "Paul");
    p.dateExam = 20261212;
    p.BirthDay = 3;
    p.BirthMonth = 4;
    p.BirthYear = 1950;
    p.sexe = 1;
    CurrentPatient = p;
    CurrentParamEmb = kDefaultParamEmb;
    monitorEmboli.counts = EmboliCounts{};
    monitorEmboli.counts.nb_embole_R = 1;
    monitorEmboli.counts.nb_embole_L = 1;

    fftStarted = 0;
    // The processing as a recording of this layout leaves it, whatever an
    // earlier redraw synchronised: columns carry their resolution, the ring
    // holds full spectra.
    monitorProcessing.resolMonitOK = true;
    monitorProcessing.trendFlag = false;
    monitorProcessing.recordFullSpectre = true;
    monitorProcessing.eventFlag = false;
    nb_col_env = kColumns;
    num_last_colonne = kFirst;
    nb_buffer_file = 0;
    for (int i = 0; i < kColumns; ++i) fillColumn(i);
    addEmbolus(4, 0, 1, 9, 31.7f);   // an embolus of the right side
    addEmbolus(12, 0, 0, 7, 12.2f);  // an artefact
    addEmbolus(17, 1, 1, 8, 20.0f);  // an embolus of the left side
  }
  void TearDown() override {
    clearEventList();
    std::copy(std::begin(savedResol_), std::end(savedResol_), tab_resol);
    CurrentParamSpectre = savedSpectre_;
    CurrentPatient = savedPatient_;
    CurrentParamEmb = savedEmb_;
    monitorEmboli.counts = savedCounts_;
    flag_analog_IO = savedAnalog_;
    flag_embole = savedEmbole_;
    real_time_start = savedStart_;
    num_spectre_actif = savedActive_;
    std::memcpy(file_name, savedFileName_, sizeof file_name);
    std::copy(std::begin(savedSlots_), std::end(savedSlots_), TrendIndexList);
    num_last_colonne = 0;
    rectest::RecordingFixture::TearDown();
  }

  // Column i of the recording at its order position, in both gates; the
  // gates not in use hold nothing an earlier test left (a test may use one).
  static void fillColumn(int i) {
    const int p = kFirst + i;
    for (int g = 0; g < 4; ++g) std::memset(bufferOrder[g * kRingLength + p], 0, sizeof(ColonneSpectre));
    for (int g : {0, 2}) {
      ColonneSpectre& c = *bufferOrder[g * kRingLength + p];
      c.w(colw::kFwdHeight) = uint16_t(20 + 3 * i + g);
      c.w(colw::kRevHeight) = uint16_t(5 + i / 2);
      c.w(colw::kFwdMean) = uint16_t(10 + i);
      c.w(colw::kRevMean) = 3;
      c.w(colw::kDirEnvelope) = uint16_t(int16_t(i % 2 ? -(7 + i) : 7 + i));
      c.w(colw::kResolution) = i < 10 ? 2 : 5;
      c.w(colw::kEmboliFwd) = uint16_t(3 * i);
      c.w(colw::kEmboliRev) = uint16_t(i);
    }
    // Two beats: gate 0 at column 5, gate 2 at column 15.
    bufferOrder[0 * kRingLength + kFirst + 5]->w(colw::kFwdBeatFlag) = 1;
    bufferOrder[2 * kRingLength + kFirst + 15]->w(colw::kFwdBeatFlag) = 1;
    ColonneSoundTrack& s = *bufferOrderSoundTrack[p];
    s.count = 2;
    for (int k = 0; k < 4; ++k) s.samples[k] = uint16_t(int16_t(10 * i + k - 30));
    ColonneInput& in = *tab_input[p];
    in.input[0] = int16_t(i);
    in.input[1] = int16_t(-i);
    in.input[2] = 100;
    in.input[3] = 7;
  }
  // An event of `peak` dB, in the lowest class of the default levels.
  static void addEmbolus(int column, int side, int embolus, int peak, float energy) {
    EventRecord* e = createNewEvent();
    ASSERT_NE(e, nullptr);
    EventDetail* d = allocEventDetail();
    ASSERT_NE(d, nullptr);
    e->type = embolus ? EVENT_EMBOLE : EVENT_ARTEFACT;
    e->time = column;
    e->number = uint32_t(nb_event);
    e->detail = d;
    d->embole.active = 1;
    d->embole.side = uint8_t(side);
    d->embole.classLow = kDefaultParamEmb.threshold;
    d->embole.peakDb = uint32_t(peak);
    d->embole.energy = energy;
    d->embole.embolus = uint8_t(embolus);
    tab_event[nb_event++] = e;
  }

  std::string exported(int (*writer)(const char*), const char* name = "/home/out.txt") {
    EXPECT_EQ(writer(name), 0);
    return readText(root_ + name);
  }
  // The golden file, with the age of the patient as it is today.
  static std::string golden(const char* name) {
    std::string text = readText(std::string(TCD_SOURCE_DIR "/monitor/export/testdata/") + name);
    const size_t at = text.find("@AGE@");
    if (at != std::string::npos) text.replace(at, 5, std::to_string(getAgePatient(3, 4, 1950)));
    return text;
  }
  void expectGolden(int (*writer)(const char*), const char* name) {
    const std::string got = exported(writer);
    if (getenv("TCD_UPDATE_GOLDEN")) {
      std::string keep = got;
      const std::string age = "Age:\t" + std::to_string(getAgePatient(3, 4, 1950)) + "\n";
      const size_t at = keep.find(age);
      if (at != std::string::npos) keep.replace(at, age.size(), "Age:\t@AGE@\n");
      std::ofstream(std::string(TCD_SOURCE_DIR "/monitor/export/testdata/") + name, std::ios::binary) << keep;
    }
    EXPECT_EQ(got, golden(name)) << name;
  }

  float savedResol_[NB_RESOLUTION];
  ParamSpectre savedSpectre_;
  FichePatient savedPatient_;
  ParamEmb savedEmb_;
  EmboliCounts savedCounts_;
  int savedAnalog_ = 0, savedEmbole_ = 0, savedStart_ = 0, savedActive_ = 0;
  char savedFileName_[sizeof file_name];
  TrendIndex savedSlots_[kNbTrendSlots];
};

TEST_F(TextExport, GoldenFilesOfTheTextKinds) {
  const struct {
    int (*writer)(const char*);
    const char* golden;
  } kinds[] = {{exportDataBufferFullIO, "envelope.txt"},
               {exportDataTrend, "trend.txt"},  // no whole second in 20 columns: no row
               {exportDataMonitoringBTB, "beat_to_beat.txt"},
               {exportDataFCA, "archive_fca.txt"},
               {exportDataFCR, "result_fcr.txt"}};
  for (const auto& k : kinds) expectGolden(k.writer, k.golden);
}

// A recording of one gate keeps its beat-to-beat file as it always was.
TEST_F(TextExport, OneGateBeatFileKeepsItsLayout) {
  gates_[2].probeType = 0;
  expectGolden(exportDataMonitoringBTB, "beat_to_beat_one_gate.txt");
}

// With several gates each row's values stand under its own gate's headings,
// the groups of the other gates left empty: a reader finds a value by the
// heading of its column.
TEST_F(TextExport, BeatRowsStandUnderTheirOwnGatesHeadings) {
  gates_[1] = gates_[0];
  bufferOrder[1 * kRingLength + kFirst + 8]->w(colw::kFwdBeatFlag) = 1;
  for (int i = 0; i < kColumns; ++i) bufferOrder[1 * kRingLength + kFirst + i]->w(colw::kResolution) = 3;
  const auto lines = linesOf(exported(exportDataMonitoringBTB));
  size_t head = 0;
  while (head < lines.size() && lines[head].rfind("SFi(s)\t", 0) != 0) ++head;
  ASSERT_LT(head, lines.size());
  const auto headings = cellsOf(lines[head]);
  struct Row {
    const char* time;
    int gate;
    const char* prf;  // the resolution of the gate's column
  } rows[] = {{"0.03", 0, "12.68"}, {"0.04", 1, "15.63"}, {"0.07", 2, "25.04"}};
  ASSERT_EQ(lines.size(), head + 1 + std::size(rows));
  for (size_t k = 0; k < std::size(rows); ++k) {
    SCOPED_TRACE(rows[k].time);
    const auto cells = cellsOf(lines[head + 1 + k]);
    EXPECT_EQ(cells[0], rows[k].time);
    const std::string rc = "RC" + std::to_string(rows[k].gate), prf = "PRF" + std::to_string(rows[k].gate);
    for (size_t c = 1; c < cells.size() && c < headings.size(); ++c) {
      if (headings[c].empty()) continue;
      const bool own = headings[c].back() - '0' == rows[k].gate;
      EXPECT_EQ(cells[c].empty(), !own) << headings[c];
      if (headings[c] == rc) EXPECT_EQ(cells[c], "0");
      if (headings[c] == prf) EXPECT_EQ(cells[c], rows[k].prf);
    }
    // Nothing past the own group but the row's end.
    size_t last = 0;
    for (size_t c = 0; c < headings.size(); ++c)
      if (headings[c] == prf) last = c;
    ASSERT_EQ(cells.size(), last + 2);
    EXPECT_EQ(cells.back(), "");
  }
}

TEST_F(TextExport, EnvelopeVelocitiesAreThoseOfTheDopplerEquation) {
  // Angles 0 and 90 degrees give the uncorrected velocity, 30 the corrected one;
  // columns 0-9 carry resolution code 2, columns 10-19 code 5.
  for (int angle : {0, 30, 90}) {
    SCOPED_TRACE(angle);
    gates_[0].angle = uint8_t(angle);
    const auto rows = linesOf(exported(exportDataBufferFullIO));
    ASSERT_EQ(rows.size(), 3u + kColumns);
    const auto head = cellsOf(rows[2]);
    ASSERT_EQ(head[1], "Vmax0");
    ASSERT_EQ(head[5], "Vdir0");
    for (int i = 0; i < kColumns; ++i) {
      const auto cells = cellsOf(rows[3 + i]);
      const float resol = tab_resol[i < 10 ? 2 : 5];
      const int fwd = 20 + 3 * i, dir = i % 2 ? -(7 + i) : 7 + i;
      EXPECT_EQ(cells[1], std::to_string(int(std::trunc(dopplerVelocity(float(fwd), resol, 2.0f, float(angle))))));
      EXPECT_EQ(cells[5], std::to_string(int(std::trunc(dopplerVelocity(float(dir), resol, 2.0f, float(angle))))));
    }
  }
  // By hand: 40 bins at 19.53 Hz on a 2 MHz probe, at 0 and 60 degrees.
  EXPECT_EQ(exportVelocity(40, 4, 2.0f, 0), 30);   // 40 x 19.53 x 77 / 2000 = 30.08
  EXPECT_EQ(exportVelocity(40, 4, 2.0f, 60), 60);  // twice that: 60.16
  EXPECT_EQ(exportVelocity(-40, 4, 2.0f, 0), -30);
  EXPECT_EQ(exportVelocity(40, 4, 2.0f, 90), 30);
  EXPECT_EQ(exportVelocity(40, 4, 0.0f, 30), 0);
  EXPECT_EQ(exportVelocity(40, 99, 2.0f, 30), 0);  // a code outside the table
}

// Four beats of gate 0, 100 columns apart, over a flat envelope: the rows
// after the first carry the counted beat's inputs.
TEST_F(TextExport, BeatRowsCarryTheCountedBeatsInputs) {
  constexpr int kLong = 400;
  nb_col_env = kLong;
  num_last_colonne = kRingLength - kLong;
  for (int i = 0; i < kLong; ++i)
    for (int g : {0, 2}) {
      ColonneSpectre& c = *bufferOrder[g * kRingLength + num_last_colonne + i];
      std::memset(&c, 0, sizeof c);
      c.w(colw::kFwdHeight) = 50;
      c.w(colw::kFwdMean) = 30;
      c.w(colw::kFwdPower) = 100;
      c.w(colw::kResolution) = 4;
      c.w(colw::kFwdBeatFlag) = g == 0 && i % 100 == 50 ? 1 : 0;
    }
  const auto lines = linesOf(exported(exportDataMonitoringBTB));
  std::vector<std::vector<std::string>> rows;
  for (const std::string& l : lines)
    if (l.find('.') != std::string::npos && l.find("Fsonde") == std::string::npos && l[0] != '2')
      rows.push_back(cellsOf(l));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "0.25");
  EXPECT_EQ(rows[3][0], "1.75");
  for (size_t k = 1; k < rows.size(); ++k) {
    // RC (the period in columns), FSmax, FDmax, FSmoy, FDmoy, Fmini, totals, PRF.
    EXPECT_EQ(rows[k][1], "100");
    EXPECT_EQ(rows[k][2], "50");
    EXPECT_EQ(rows[k][3], "50");
    EXPECT_EQ(rows[k][4], "30");
    EXPECT_EQ(rows[k][5], "30");
    EXPECT_EQ(rows[k][9], "19.53");
  }
}

TEST_F(TextExport, EnvelopeWithoutGatesWritesTimesOnly) {
  gates_[0].probeType = 0;
  gates_[2].probeType = 0;
  flag_analog_IO = 0;
  const auto rows = linesOf(exported(exportDataBufferFullIO));
  ASSERT_EQ(rows.size(), 3u + kColumns);
  EXPECT_EQ(rows[2], "time(s)\t");
  EXPECT_EQ(rows[3], "0.000\t\t");
  EXPECT_EQ(rows.back(), "0.095\t\t");
}

TEST_F(TextExport, ResultFileVariants) {
  struct Case {
    int embole;
    bool events;
    const char* detection;
    bool numHeader;
  } cases[] = {{1, true, "EMBOLI DETECTION :\tON", true},
               {0, true, "EMBOLI DETECTION :\tOFF", true},
               {1, false, "EMBOLI DETECTION :\tON", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.embole << c.events);
    flag_embole = c.embole;
    if (!c.events) clearEventList();
    const std::string text = exported(exportDataFCR);
    EXPECT_NE(text.find(std::string(c.detection) + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Min intensity") != std::string::npos, c.embole == 1) << text;
    EXPECT_EQ(text.find("Num\tTime\tType\tIntensity\tEnergy\tSide\n") != std::string::npos, c.numHeader) << text;
    // Every embolus and artefact of both sides, with its peak and its side.
    EXPECT_EQ(text.find("0\t00:00:00\tE\t9\t31\tR\n") != std::string::npos, c.events) << text;
    EXPECT_EQ(text.find("1\t00:00:00\tA\t7\t12\tR\n") != std::string::npos, c.events) << text;
    EXPECT_EQ(text.find("2\t00:00:00\tE\t8\t20\tL\n") != std::string::npos, c.events) << text;
    // Both sides counted.
    EXPECT_NE(text.find("Nb embole :\t2\n"), std::string::npos) << text;
    const std::string end = c.events ? "\t\n\t\n***END_OF_FILE***\n" : "Nb embole :\t2\n\t\n***END_OF_FILE***\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
  }
}

TEST_F(TextExport, WriteFailureReturnsFailureAndLeavesNoFile) {
  struct rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 300;
  for (auto writer : {exportDataBufferFullIO, exportDataMonitoringBTB, exportDataFCA, exportDataFCR}) {
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = writer("/home/out.txt");
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(fs::exists(root_ + "/home/out.txt"));
  }
  signal(SIGXFSZ, previous);
  for (const auto& e : fs::directory_iterator(root_ + "/home"))
    EXPECT_FALSE(e.is_regular_file()) << e.path();  // no temporary file either
}

TEST_F(TextExport, AFolderThatDoesNotExistFails) {
  for (auto writer : {exportDataBufferFullIO, exportDataMonitoringBTB, exportDataFCA, exportDataFCR})
    EXPECT_EQ(writer("/nowhere/out.txt"), -1);
}

}  // namespace
