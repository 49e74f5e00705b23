// The beat-to-beat file of recordings long enough for the walk to load pairs
// of half rings and then the ring, each with its own run of the processing:
// a beat measured across such a load carries the flow's period like every
// other beat, and no beat is lost or doubled there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/testing/beat_generator.h"
#include "monitor/export/btb_export.h"
#include "monitor/export/text_rows_testing.h"
#include "monitor/recording/recording_fixture.h"

namespace {

using export_test::cellsOf;
using export_test::linesOf;

class BeatToBeatExport : public rectest::RecordingFixture {
 protected:
  void SetUp() override {
    rectest::RecordingFixture::SetUp();
    // A case that starts over keeps what the first set-up saved.
    if (!saved_) {
      std::copy(std::begin(tableaffine), std::end(tableaffine), savedTables_);
      savedResolOK_ = flag_resol_monit_OK;
      saved_ = true;
    }
    // The reloads rebuild the columns from the raw spectra: the gates' gain
    // tables as a monitoring sets them, and columns that carry their resolution.
    for (int g : {0, 2}) setParamAffineSpectre(g, 16, 20);
    flag_resol_monit_OK = 1;
  }
  void TearDown() override {
    saved_ = false;
    std::copy(std::begin(savedTables_), std::end(savedTables_), tableaffine);
    flag_resol_monit_OK = savedResolOK_;
    rectest::RecordingFixture::TearDown();
  }

  // A stopped recording of `columns` of steady flow, gate 0 and gate 2 each
  // with its own period.
  void record(long columns, int period0, int period2) {
    SyntheticFlow f0, f2;
    f0.period = period0;
    f2.period = period2;
    f2.seed = 7;
    BeatGenerator gen0(f0), gen2(f2);
    for (long i = 0; i < columns; ++i) {
      const int col = num_colonne;
      feedColumn();
      // The feed marks each raw column with its time; the flow replaces it.
      gen0.next(*tab_ech_brut[0 * kRingLength + col]);
      gen2.next(*tab_ech_brut[2 * kRingLength + col]);
    }
    ASSERT_TRUE(waitWriterIdle());
    fftStarted = 0;
    setbufferOrder();
    ASSERT_EQ(saveBufferOrderInFile(), 1);
  }

  bool saved_ = false;
  uint8_t savedTables_[sizeof tableaffine];
  int savedResolOK_ = 0;

  // The periods (RC) of gate g's rows, in file order.
  static std::vector<int> periodsOf(const std::string& text, int g) {
    std::vector<int> periods;
    bool rows = false;
    for (const std::string& l : linesOf(text)) {
      const auto cells = cellsOf(l);
      if (!cells.empty() && cells[0] == "SFi(s)") {
        rows = true;
        continue;
      }
      // Gate 2's group follows gate 0's nine cells.
      const size_t rc = g == 0 ? 1 : 10;
      if (rows && cells.size() > rc && !cells[rc].empty()) periods.push_back(std::stoi(cells[rc]));
    }
    return periods;
  }
};

TEST_F(BeatToBeatExport, BeatsAcrossTheLoadsOfTheWalkKeepTheFlowsPeriod) {
  struct Case {
    long columns;
    const char* loads;
  } cases[] = {
      // A pair, then the ring, whose own run starts late in the first minute.
      {23500, "one pair and the ring"},
      {30000, "two pairs and the ring"},
  };
  // Periods that do not divide a minute: the same order position of another
  // load holds another phase of the beat.
  const int period[4] = {166, 0, 143, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loads);
    SetUp();
    record(c.columns, period[0], period[2]);
    ASSERT_EQ(exportDataMonitoringBTB("/home/beats.txt"), 0);
    std::ifstream in(root_ + "/home/beats.txt");
    std::stringstream text;
    text << in.rdbuf();
    for (int g : {0, 2}) {
      SCOPED_TRACE(testing::Message() << "gate " << g);
      const std::vector<int> periods = periodsOf(text.str(), g);
      // A beat a period over the whole recording, but the detector's first.
      EXPECT_NEAR(double(periods.size()), double(c.columns) / period[g], 2.0);
      // The first beat has no period yet.
      for (size_t k = 1; k < periods.size(); ++k) EXPECT_NEAR(periods[k], period[g], 2) << "beat " << k;
    }
    TearDown();
  }
}

}  // namespace
