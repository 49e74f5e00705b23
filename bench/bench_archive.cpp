// Archive benchmarks: save and reload of a 6-hour monitoring archive with
// 1000 events (written whole and synced), the exam index of a device holding 10,000 examinations
// (one save = open the index, delete the old entries, add the card, close), and the text exports of
// kinds 1 (envelopes) and 5 (beat to beat) over one hour of half-ring files, in columns a second
// (a 6-hour kind 1 export must take under a minute on one core: 72,000 columns a second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/archive/archive_file.h"
#include "common/archive/atomic_file.h"
#include "common/examdb/patient_db.h"
#include "common/records/fiche_patient.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/export/btb_export.h"
#include "monitor/export/envelope_export.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/state/monitoring_state.h"
#include "platform/devroot.h"

namespace {

constexpr int kExams = 10000;

const char* const kLastNames[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert",
                                  "Richard", "Petit", "Durand", "Leroy", "Moreau"};

FichePatient examCard(int i) {
  FichePatient p{};
  snprintf(p.fileExam, sizeof p.fileExam, "monit%06d_%06d", 200000 + i / 100, i);
  snprintf(p.Name, sizeof p.Name, "%s", kLastNames[i % 10]);
  snprintf(p.FirstName, sizeof p.FirstName, "First%d", i % 500);
  snprintf(p.userName, sizeof p.userName, "%s", i % 3 ? "Smith" : "Jones");
  p.dateExam = 20200101 + (i % 28);
  p.BirthDay = 1 + i % 28;
  p.BirthMonth = 1 + i % 12;
  p.BirthYear = 1930 + i % 70;
  p.typeExam = 2;  // every examination a monitoring: one key with 10,000 duplicates
  snprintf(p.protocolName, sizeof p.protocolName, "Default");
  snprintf(p.IDnumber, sizeof p.IDnumber, "ID%d", i);
  return p;
}

// A device root whose index holds kExams examinations.
struct FilledIndex {
  std::string root;
  FilledIndex() {
    char tmpl[] = "/tmp/tcd_bench_archive_XXXXXX";
    root = mkdtemp(tmpl);
    setenv("TCD_ROOT", root.c_str(), 1);
    std::filesystem::create_directories(platform::devicePath("/home/config"));
    init("/home/config");
    for (int i = 0; i < kExams; ++i) {
      FichePatient p = examCard(i);
      add_patient2(&p);
    }
    closeDB();
  }
  ~FilledIndex() { std::filesystem::remove_all(root); }
};

// Re-saving one examination: its entries are deleted and its card added.
void BM_ExamIndexResaveAmong10000(benchmark::State& state) {
  FilledIndex index;
  int i = 0;
  for (auto _ : state) {
    FichePatient p = examCard(i);
    init("/home/config");
    if (deleteDB_Exam(p.fileExam) != 0 || add_patient2(&p) != 0) state.SkipWithError("index save failed");
    closeDB();
    i = (i + 997) % kExams;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExamIndexResaveAmong10000)->Unit(benchmark::kMillisecond);

// Filling an empty index with 10,000 examinations.
void BM_ExamIndexAdd10000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    char tmpl[] = "/tmp/tcd_bench_archive_XXXXXX";
    std::string root = mkdtemp(tmpl);
    setenv("TCD_ROOT", root.c_str(), 1);
    std::filesystem::create_directories(platform::devicePath("/home/config"));
    state.ResumeTiming();
    init("/home/config");
    for (int i = 0; i < kExams; ++i) {
      FichePatient p = examCard(i);
      if (add_patient2(&p) != 0) state.SkipWithError("add failed");
    }
    closeDB();
    state.PauseTiming();
    std::filesystem::remove_all(root);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kExams);
}
BENCHMARK(BM_ExamIndexAdd10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// A recording of 6 hours: four trend curves and the emboli trend at one
// value a second, 1000 events.
ArchiveMonitoring sixHourArchive() {
  ArchiveMonitoring a;
  snprintf(a.patient.fileExam, sizeof a.patient.fileExam, "monit261212_101500");
  a.mode = CONFIG_MODE_CURRENT_LAYOUT | CONFIG_MODE_MONITORING;
  a.config.mode_widget = 1;
  a.config.num_config = 1;
  ParamMonitoring& p = a.monitoring;
  p.nb_col_env = 4320000;
  for (auto& curve : p.tab_trend) {
    curve.resize(kMaxTrendSeconds);
    for (int t = 0; t < kMaxTrendSeconds; ++t) curve[size_t(t)] = float(t % 300);
  }
  p.tab_embole.resize(kMaxTrendSeconds);
  p.events.resize(kMaxArchiveEvents);
  for (int i = 0; i < kMaxArchiveEvents; ++i) {
    p.events[size_t(i)].type = uint32_t(i % 4);
    p.events[size_t(i)].time = i * 4000;
    p.events[size_t(i)].number = uint32_t(i);
  }
  return a;
}

void BM_ArchiveSaveAndReload6Hours(benchmark::State& state) {
  char tmpl[] = "/tmp/tcd_bench_archive_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string path = dir + "/monit261212_101500";
  const ArchiveMonitoring archive = sixHourArchive();
  for (auto _ : state) {
    AtomicFile out(path);
    if (!out.open() || writeArchiveFile(out.stream(), archive, nullptr) != 0 || !out.commit()) {
      state.SkipWithError("save failed");
      break;
    }
    FILE* in = fopen(path.c_str(), "rb");
    ArchiveMonitoring back;
    int r = readArchiveFile(in, &back);
    fclose(in);
    if (r != 0 || back.monitoring.events.size() != size_t(kMaxArchiveEvents)) {
      state.SkipWithError("reload failed");
      break;
    }
    benchmark::DoNotOptimize(back.monitoring.tab_trend[3].back());
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ArchiveSaveAndReload6Hours)->Unit(benchmark::kMillisecond);

// One hour of a four-gate recording stopped: 120 half-ring files of full
// spectra and the ordered ring. Two halves are written by the writer's path;
// the others are hard links to them (the walk reads every file all the same),
// so the hour needs the disk of one pair.
struct HourOfHalfRings {
  static constexpr long kColumns = 720000;
  std::string root;
  DoppGate gates[4];
  HourOfHalfRings() {
    char tmpl[] = "/tmp/tcd_bench_export_XXXXXX";
    root = mkdtemp(tmpl);
    setenv("TCD_ROOT", root.c_str(), 1);
    std::filesystem::create_directories(liveBufferDir());
    layoutColumnRings();
    for (int g = 0; g < 4; ++g) {
      gates[g] = DoppGate{};
      gates[g].probeType = 1;
      gates[g].baseline = 64;
      gates[g].freqCode = 2;
      gates[g].frequency = 2.0f;
      gates[g].courbe = 7;
      gates[g].angle = 30;
      pCurrentDopp[g] = &gates[g];
    }
    mode_bilateral = 1;
    flag_record_full_spectre = 1;
    file_mode = 0;
    fftStarted = 0;
    for (int half = 0; half < 2; ++half)
      for (int i = 0; i < kHalfRing; ++i) {
        const long c = long(half) * kHalfRing + i;
        for (int g = 0; g < 4; ++g) {
          ColonneSpectre& raw = *tab_ech_brut[g * kRingLength + half * kHalfRing + i];
          // A pulsatile spectrum: 150 columns a beat.
          const int top = 20 + int(60 * (c % 150 < 40 ? c % 150 : 40) / 40) - int(c % 150) / 8;
          for (int b = 0; b < 256; ++b) raw.bins[b] = uint8_t(b < top ? 90 : 4);
          raw.w(142) = 4;
        }
        for (int u = 0; u < 2; ++u) tab_sound_track[u * kRingLength + half * kHalfRing + i]->count = 64;
      }
    nb_col_env = 0;
    nb_buffer_file = 0;
    for (int n = 0; n < 2; ++n) saveBufferInFile(n);
    const int files = int(kColumns / kHalfRing);
    for (int n = 2; n < files; ++n)
      std::filesystem::create_hard_link(bufferFilePath(liveBufferDir(), "buffSpectre", n % 2),
                                        bufferFilePath(liveBufferDir(), "buffSpectre", n));
    num_colonne = 0;
    bufferFill = 1;
    setbufferOrder();
    saveBufferOrderInFile();
    nb_buffer_file = files;
    nb_col_env = kColumns;
  }
  ~HourOfHalfRings() { std::filesystem::remove_all(root); }
};

// Lines of a file.
long linesIn(const std::string& path) {
  std::ifstream in(path);
  return long(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// `lines`: the lines the export must hold (-1: not checked).
void exportHour(benchmark::State& state, int (*writer)(const char*), long lines) {
  static HourOfHalfRings hour;
  setenv("TCD_ROOT", hour.root.c_str(), 1);
  for (int g = 0; g < 4; ++g) pCurrentDopp[g] = &hour.gates[g];
  for (auto _ : state) {
    if (writer("/export.txt") != 0) {
      state.SkipWithError("export failed");
      break;
    }
    state.PauseTiming();
    if (lines >= 0 && linesIn(hour.root + "/export.txt") != lines) state.SkipWithError("rows missing");
    std::filesystem::remove(hour.root + "/export.txt");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * HourOfHalfRings::kColumns);
}

// Three header lines and a row per column.
void BM_ExportEnvelopesOneHour(benchmark::State& state) {
  exportHour(state, exportDataBufferFullIO, 3 + HourOfHalfRings::kColumns);
}
BENCHMARK(BM_ExportEnvelopesOneHour)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportBeatToBeatOneHour(benchmark::State& state) { exportHour(state, exportDataMonitoringBTB, -1); }
BENCHMARK(BM_ExportBeatToBeatOneHour)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
