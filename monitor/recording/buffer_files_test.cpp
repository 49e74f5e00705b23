#include "monitor/recording/buffer_files.h"

#include <gtest/gtest.h>

#include <thread>

#include "monitor/recording/recording_fixture.h"

using namespace rectest;

namespace {

constexpr long kSpectreFileSize = 2L * 6000 * 320 + 12 + 2L * 6000 * 64 + 12 + 2L * 6000 * 516;
constexpr long kCalculFileSize = 2L * 6000 * 44 + 12 + 2L * 6000 * 32;

class BufferFiles : public RecordingFixture {};

// Order position p of the gate's raw order table holds recording column `expected`.
void expectOrderHolds(int g, int p, long expected) {
  ASSERT_EQ(columnOfRaw(*bufferOrderBrut[g * kRingLength + p]), expected) << "gate " << g << " position " << p;
}

}  // namespace

TEST_F(BufferFiles, RecupBufferTable) {
  struct Case {
    int files, column, pair;
  } cases[] = {{3, -5, 0}, {3, 0, 0}, {3, 5999, 0}, {3, 6000, 1}, {3, 17999, 2}, {3, 18000, 2},
               {3, 30000, 4}, {0, 100, 0}, {0, 7000, 0}, {1, 6000, 0}, {5, 29999, 4}};
  for (const Case& c : cases) {
    nb_buffer_file = c.files;
    EXPECT_EQ(getRecupBuffer(c.column), c.pair) << c.files << " files, column " << c.column;
  }
}

TEST_F(BufferFiles, OrderTablesTable) {
  struct Case {
    int written;
    bool wrapped;
    int lastColonne, firstRow;  // num_last_colonne, ring row at order position 0
  } cases[] = {{0, false, 12000, 0}, {100, false, 11900, 100}, {11999, false, 1, 11999},
               {0, true, 0, 0}, {100, true, 0, 100}, {11999, true, 0, 11999}};
  for (const Case& c : cases) {
    num_colonne = c.written;
    bufferFill = c.wrapped ? 1 : 0;
    setbufferOrder();
    EXPECT_EQ(num_last_colonne, c.lastColonne);
    for (int g : {0, 3}) {
      EXPECT_EQ(bufferOrder[g * kRingLength], tab_ech_FFT[g * kRingLength + c.firstRow]);
      EXPECT_EQ(bufferOrderBrut[g * kRingLength + 11999], tab_ech_brut[g * kRingLength + (c.firstRow + 11999) % 12000]);
    }
    EXPECT_EQ(bufferOrderSoundTrack[kRingLength + 5], tab_sound_track[kRingLength + (c.firstRow + 5) % 12000]);
    EXPECT_EQ(bufferOrderModeM[0], tab_modeM[c.firstRow]);
  }
}

// A program that ends before its writer thread ran: the stop is kept for it.
TEST_F(BufferFiles, StopAskedBeforeTheWriterRanEndsIt) {
  stopWritingThread();
  std::thread writer(write_thread, nullptr);
  writer.join();
  // The next writer runs as usual.
  std::thread next(write_thread, nullptr);
  feed(6000 + 10);
  ASSERT_TRUE(waitWriterIdle());
  stopWritingThread();
  next.join();
  EXPECT_EQ(nb_buffer_file, 1);
}

// A recording of 30000 columns with the writer thread: five files of the
// right size, and every pair reloads the columns it was fed.
TEST_F(BufferFiles, EveryHalfIsWrittenAndEveryPairReloads) {
  std::thread writer(write_thread, nullptr);
  feed(30000 + 1234);
  ASSERT_TRUE(waitWriterIdle());
  stopWritingThread();
  writer.join();
  EXPECT_EQ(nb_buffer_file, 5);
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", n)), kSpectreFileSize) << n;
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 5)), -1);

  fftStarted = 0;
  for (int n = 0; n < 4; ++n) {
    ASSERT_EQ(loadBufferInFile(n), 1);
    for (int p : {0, 1, 5999, 6000, 11999}) {
      expectOrderHolds(0, p, 6000L * n + p);
      expectOrderHolds(2, p, 6000L * n + p);
      EXPECT_EQ(columnOfModeM(*bufferOrderModeM[kRingLength + p]), 6000L * n + p);
      EXPECT_EQ(columnOfSound(*bufferOrderSoundTrack[p]), 6000L * n + p);
    }
    EXPECT_EQ(bufferOrderBrut[2 * kRingLength + 77]->bins[200], binOf(6000L * n + 77, 2, 200));
  }
}

TEST_F(BufferFiles, ResultsFormReplaysOverAnEmptySpectrum) {
  flag_record_full_spectre = 0;
  feed(18000);
  ASSERT_TRUE(waitWriterIdle());  // no writer thread: the requests are written here
  EXPECT_EQ(nb_buffer_file, 3);
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffCalcul", 1)), kCalculFileSize);
  fftStarted = 0;
  ASSERT_EQ(loadBufferInFile(1), 1);
  for (int p : {0, 6000, 11999}) {
    const ColonneSpectre& row = *bufferOrder[2 * kRingLength + p];
    EXPECT_EQ(row.w(129), uint16_t(6000 + p));  // record word 0
    EXPECT_EQ(row.w(135), uint16_t(6000 + p + 20));
    EXPECT_EQ(row.w(151), uint16_t(6000 + p + 13));
    EXPECT_EQ(row.bins[10], 0);
    EXPECT_EQ(bufferOrderModeM[p]->paramModeM[0], uint8_t(6000 + p));
    EXPECT_EQ(bufferOrderModeM[p]->data[0], 0);
  }
}

// The writer finds its half overwritten: the file goes, the next one is
// still written and reachable, and the missing pair neither crashes nor
// shows stale columns.
TEST_F(BufferFiles, HalfOverwrittenDuringItsWriteIsDroppedAndTheNextStays) {
  feed(12001);
  ASSERT_TRUE(waitWriterIdle());
  // Both halves again, as if the disk had stalled: half 0 is written only
  // once the recording has reached column 12000.
  std::remove(bufferFilePath(liveBufferDir(), "buffSpectre", 0).c_str());
  std::remove(bufferFilePath(liveBufferDir(), "buffSpectre", 1).c_str());
  nb_buffer_file = 0;
  activateWritingThread(0);
  activateWritingThread(1);
  ASSERT_TRUE(waitWriterIdle());
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 0)), -1);
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffSpectre", 1)), kSpectreFileSize);
  EXPECT_EQ(nb_buffer_file, 2);

  fftStarted = 0;
  for (int k = 0; k < 4 * kRingLength; ++k) bufferOrderBrut[k]->w(152) = 0xEEEE;
  td::answer("1");
  testing::internal::CaptureStdout();
  EXPECT_EQ(loadBufferInFile(0), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Critical error!!"), std::string::npos);
  expectOrderHolds(0, 3, 0);
  expectOrderHolds(0, 9000, 0);
  EXPECT_EQ(getRecupBuffer(6500), 1);
}

// A request for a half already written (the stop wrote it) writes nothing.
TEST_F(BufferFiles, StopAtTheHalfBoundaryWritesTheHalfOnce) {
  std::thread writer(write_thread, nullptr);
  feed(5999);
  nb_col_env = 5999;
  fftStarted = 0;
  ++val_time_current;  // the last column arrives, the stop writes its half
  nb_col_env = 6000;
  ASSERT_EQ(writeHalfRingNow(0), 1);
  const std::string file0 = bufferFilePath(liveBufferDir(), "buffSpectre", 0);
  struct stat before;
  ASSERT_EQ(::stat(file0.c_str(), &before), 0);
  activateWritingThread();  // the pulse of the finished half comes after the stop
  ASSERT_TRUE(waitWriterIdle());
  struct stat after;
  ASSERT_EQ(::stat(file0.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // not replaced by a second write
  EXPECT_EQ(nb_buffer_file, 1);
  stopWritingThread();
  writer.join();
}

TEST_F(BufferFiles, EventWindowsHoldTheirColumns) {
  // Before the wrap a window near the start begins at row 0.
  feed(3000);
  ASSERT_EQ(saveBufferEventWindow(100, 0, 2999), 1);
  // A wrapped ring: the window of column 100 takes rows 11700 .. 11999 then 0 .. 499.
  feed(12000 - 3000 + 500);
  ASSERT_EQ(saveBufferEventWindow(100, 1, 499), 1);
  // Acquisition stopped: a window near the last column ends at it.
  fftStarted = 0;
  ASSERT_EQ(saveBufferEventWindow(450, 2, 499), 1);
  const long eventSize = 2L * 800 * 320 + 12 + 2L * 800 * 516;
  EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "buffEvent", 1)), eventSize);

  ASSERT_EQ(loadBufferEventInFile(0), 1);
  EXPECT_EQ(columnOfRaw(*pTab_event_brut[0]), 0);
  EXPECT_EQ(columnOfRaw(*pTab_event_brut[2 * kEventWindowLength + 799]), 799);
  ASSERT_EQ(loadBufferEventInFile(1), 1);
  // Ring row 11700 then holds recording column 11700, row 0 column 12000.
  EXPECT_EQ(columnOfRaw(*pTab_event_brut[0]), 11700);
  EXPECT_EQ(columnOfRaw(*pTab_event_brut[299]), 11999);
  EXPECT_EQ(columnOfRaw(*pTab_event_brut[300]), 12000);
  EXPECT_EQ(columnOfSound(*pTab_event_sound_track[kEventWindowLength + 799]), 12499);
  ASSERT_EQ(loadBufferEventInFile(2), 1);
  EXPECT_EQ(columnOfRaw(*pTab_event_brut[0]), 11699);  // row 499 - 800 = -301, from the ring's end
  EXPECT_EQ(columnOfRaw(*pTab_event_brut[799]), 12498);
  EXPECT_EQ(loadBufferEventInFile(7), -1);
}

TEST_F(BufferFiles, OrderedRingRoundTripsWrappedOrNot) {
  for (long fed : {4000L, 15000L}) {
    SetUp();
    feed(fed);
    fftStarted = 0;
    setbufferOrder();
    ASSERT_EQ(saveBufferOrderInFile(), 1);
    const long K = fed < 12000 ? fed : 12000;
    EXPECT_EQ(fileSize(bufferFilePath(liveBufferDir(), "bufferOrder")),
              2 * K * 320 + 12 + 2 * K * 64 + 12 + 2 * K * 516);
    for (int k = 0; k < 4 * kRingLength; ++k) bufferOrderBrut[k]->w(152) = 0;
    ASSERT_EQ(loadBufferOrderInFile(), 1);
    const long first = fed - K;
    expectOrderHolds(0, num_last_colonne, first);
    expectOrderHolds(2, 11999, fed - 1);
    EXPECT_EQ(columnOfSound(*bufferOrderSoundTrack[kRingLength + 11999]), fed - 1);
    TearDown();
  }
  SetUp();
}

TEST_F(BufferFiles, LoadersRefuseCountsOutsideTheRing) {
  feed(100);
  fftStarted = 0;
  setbufferOrder();
  ASSERT_EQ(saveBufferOrderInFile(), 1);
  num_last_colonne = -40;
  EXPECT_EQ(loadBufferOrderInFile(), -1);
  num_last_colonne = 12001;
  EXPECT_EQ(loadBufferOrderInFile(), -1);
  num_last_colonne = 11900;
  ASSERT_EQ(saveBufferEventWindow(50, 0, 99), 1);
  mode_record_event = 1;
  raw_w = 2000;  // wider than the event store
  EXPECT_EQ(loadBufferEventInFile(0), -1);
  raw_w = 800;
  // A section whose size does not match the rows is stepped over, not read.
  const std::string path = bufferFilePath(liveBufferDir(), "buffEvent", 0);
  FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 2L * 800 * 320 + 8, SEEK_SET);
  const uint32_t bad = 5000;
  std::fwrite(&bad, 4, 1, f);
  std::fclose(f);
  testing::internal::CaptureStdout();
  EXPECT_EQ(loadBufferEventInFile(0), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("5000 bytes"), std::string::npos);
}
