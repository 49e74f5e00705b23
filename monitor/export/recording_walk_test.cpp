// The walk of the text exports over recordings of several lengths, written
// by the writer's path: every recorded column visited once, in time order,
// with the column that was recorded at that time; a missing pair fails the
// walk (and an export over it) and leaves the ring's own order in the tables.
#include "monitor/export/recording_walk.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "monitor/export/envelope_export.h"
#include "monitor/recording/recording_fixture.h"

namespace {

using rectest::columnOfRaw;
using rectest::columnOfSound;

class RecordingWalk : public rectest::RecordingFixture {
 protected:
  void SetUp() override {
    rectest::RecordingFixture::SetUp();
    // One gate of one unit keeps the files small.
    gates_[2].probeType = 0;
    mode_bilateral = 0;
  }
  // A stopped recording of `columns`; `lastZero` stands for an archive
  // whose ring is taken whole (num_last_colonne 0) however short.
  void record(long columns, bool lastZero = false) {
    // No writer thread: each finished half is written when the feed waits
    // for the writer, as the writer's own path writes it.
    feed(columns);
    ASSERT_TRUE(waitWriterIdle());
    fftStarted = 0;
    setbufferOrder();
    if (lastZero) num_last_colonne = 0;
    ASSERT_EQ(saveBufferOrderInFile(), 1);
  }
  // The times visited; each visit checks that its rows hold that time's column.
  std::vector<long> walk(int* result) {
    std::vector<long> times;
    *result = walkRecording([&](int p, long time) {
      times.push_back(time);
      if (columnOfRaw(*bufferOrderBrut[p]) != time || columnOfSound(*bufferOrderSoundTrack[p]) != time)
        ADD_FAILURE() << "position " << p << " time " << time << " holds " << columnOfRaw(*bufferOrderBrut[p]);
    });
    return times;
  }
};

TEST_F(RecordingWalk, EveryRecordedColumnOnceAndInOrder) {
  struct Case {
    long columns;
    bool lastZero;
    int files;  // half-ring files the recording leaves
  } cases[] = {
      {5000, false, 0},    // the ring never wrapped
      {5000, true, 0},     // ... taken whole: its unrecorded start is skipped
      {12000, false, 2},   // exactly one ring
      {13000, false, 2},   // one pair and a tail
      {18000, false, 3},   // an odd number of halves
      {30000, false, 5},   // two pairs and a tail of one half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << (c.lastZero ? " taken whole" : ""));
    SetUp();
    record(c.columns, c.lastZero);
    EXPECT_EQ(nb_buffer_file, c.files);
    int result = -1;
    const std::vector<long> times = walk(&result);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(long(times.size()), c.columns);
    for (long t = 0; t < c.columns; ++t)
      if (times[t] != t) {
        ADD_FAILURE() << "visit " << t << " has time " << times[t];
        break;
      }
    TearDown();
  }
  SetUp();
}

TEST_F(RecordingWalk, MissingPairFailsAndReloadsTheRing) {
  record(30000);
  ASSERT_EQ(std::remove(bufferFilePath(liveBufferDir(), "buffSpectre", 3).c_str()), 0);
  const uint64_t dialogs = td::dialogs();
  int result = 0;
  const std::vector<long> times = walk(&result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(times.size(), 12000u);  // the first pair only
  EXPECT_EQ(td::dialogs(), dialogs);  // no alert of its own: the caller says it once
  // The ring's own order is back: its last position holds the last column.
  EXPECT_EQ(columnOfRaw(*bufferOrderBrut[kRingLength - 1]), 29999);
  // An export over it fails with its error and writes no file.
  errno = 0;
  EXPECT_EQ(exportDataBufferFullIO("/home/envelope.txt"), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/home/envelope.txt"));
  EXPECT_EQ(td::dialogs(), dialogs);
}

// The display shows an earlier pair: after the walk the tables hold it again.
TEST_F(RecordingWalk, ShownPairIsBackAfterTheWalk) {
  record(30000);
  ASSERT_EQ(loadBufferInFile(2), 1);
  trend_flag = 1;
  num_current_buffer = 2;
  int result = -1;
  EXPECT_EQ(walk(&result).size(), 30000u);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(columnOfRaw(*bufferOrderBrut[0]), 12000);
  EXPECT_EQ(columnOfRaw(*bufferOrderBrut[kRingLength - 1]), 23999);
  trend_flag = 0;
  num_current_buffer = -1;
}

}  // namespace
