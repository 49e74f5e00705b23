// The off-line run's source over a stored recording: the half-ring pairs and
// the last ring come back from the files as the raw columns recorded, in
// time order, and the recording's extent is the one written.
#include "monitor/emboli/archive_column_source.h"

#include <gtest/gtest.h>

#include "monitor/acquisition/recording_control.h"
#include "monitor/recording/recording_fixture.h"

using namespace rectest;

namespace {

class ArchiveColumnSource : public RecordingFixtureOn<QuietBoard> {
 protected:
  void TearDown() override {
    flag_monitoring = 0;
    RecordingFixtureOn<QuietBoard>::TearDown();
  }
  // The column a raw ordered row of gate g holds, and whether its bins are that column's.
  static long columnAt(OfflineColumnSource& src, int g, int i) {
    const ColonneSpectre& raw = *src.rawRing(g)[i];
    const long c = columnOfRaw(raw);
    return raw.bins[5] == binOf(c, g, 5) ? c : -1;
  }
};

TEST_F(ArchiveColumnSource, PairsAndTheLastRingComeBackInTimeOrder) {
  flag_monitoring = 0;
  ASSERT_EQ(startRecording(), 0);
  feed(30500);
  stopAcquisition();
  OfflineColumnSource& src = offlineColumnSource();
  const OfflineRecording r = src.recording();
  EXPECT_EQ(r.nbColEnv, 30500);
  EXPECT_EQ(r.nbBufferFile, 5);  // the finished halves; the rest is in the last ring
  EXPECT_EQ(r.numLastColonne, 0);
  for (int b : {0, 2}) {
    ASSERT_TRUE(src.loadPair(b)) << b;
    for (int g : {0, 2})
      for (int i : {0, 1, 5999, 6000, 11999}) EXPECT_EQ(columnAt(src, g, i), 6000L * b + i) << b << " " << g << " " << i;
  }
  ASSERT_TRUE(src.loadOrderedRing());
  for (int g : {0, 2})
    for (int i : {0, 7000, 11999}) EXPECT_EQ(columnAt(src, g, i), 30500 - 12000 + i) << g << " " << i;
  EXPECT_EQ(src.processedRing(2), &bufferOrder[2 * kRingLength]);
  EXPECT_FALSE(src.loadPair(8));  // never written
}

}  // namespace
