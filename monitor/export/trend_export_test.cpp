// The trend export read back against the trend arrays, and a write that
// fails midway (a file-size limit) leaving the earlier file as it was.
#include "monitor/export/trend_export.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <sstream>

#include "common/tests/temp_root.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/trend_slots.h"

namespace {

class TrendExport : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    const char* names[4] = {"IP", "IR", "Vmoy", ""};
    for (int s = 0; s < 4; ++s) std::strcpy(TrendIndexList[s].name, names[s]);
    for (int t = 0; t < 300; ++t)
      for (int s = 0; s < 4; ++s) tab_trend[s][t] = float(t) * 0.5f + float(s) - 1.2345f;
    trend_time = 3;
    // A recording within the last ring, from its first column: the rebuild
    // reads no half-ring file, whatever an earlier test left.
    file_mode = 0;
    fftStarted = 0;
    nb_buffer_file = 0;
    nb_col_env = 0;
    num_last_colonne = 0;
  }
  void TearDown() override {
    trend_time = 0;
    TempRootTest::TearDown();
  }
};

TEST_F(TrendExport, RowsHoldEverySecondOfTheFourCurves) {
  ASSERT_EQ(exportDataTrend("/tmp/trend.txt"), 0);
  std::istringstream in(readBytes(dev("/tmp/trend.txt")));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "Valeurs indices monitores sur zone tendance globale:");
  std::getline(in, line);
  EXPECT_EQ(line, "trend_time(s)\tIP\tIR\tVmoy\t\t");
  // The export first rebuilds the global trend from the stored columns:
  // the rows are the arrays as that rebuild left them, one per second.
  ASSERT_GT(trend_time, 0);
  for (int t = 0; t < trend_time; ++t) {
    ASSERT_TRUE(std::getline(in, line));
    std::string want = std::to_string(t) + "\t";
    for (int s = 0; s < 4; ++s) {
      char cell[32];
      std::snprintf(cell, sizeof cell, "%1.2f\t", double(tab_trend[s][t]));
      want += cell;
    }
    EXPECT_EQ(line, want + "\t");
  }
  EXPECT_FALSE(std::getline(in, line));
}

TEST_F(TrendExport, FolderThatDoesNotExistFails) { EXPECT_EQ(exportDataTrend("/nowhere/trend.txt"), -1); }

TEST_F(TrendExport, WriteFailureLeavesTheEarlierFile) {
  writeBytes(dev("/tmp/trend.txt"), "earlier\n");
  trend_time = 300;
  struct rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  const int result = exportDataTrend("/tmp/trend.txt");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(readBytes(dev("/tmp/trend.txt")), "earlier\n");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dev("/tmp"))) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary file left
}

}  // namespace
