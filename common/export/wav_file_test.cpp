// The sound file: header bytes and data as stored for constant counts, the
// resampled form for a resolution change, a refused count, and the file as
// soxi reads it.
#include "common/export/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "common/export/video_frames.h"
#include "common/tests/temp_root.h"
#include "devlib/board_tables.h"

namespace {

// Test columns in two forms: store owns them and view holds the plain pointers that the functions
// under test take. Each column is a separate allocation, so the pointers stay valid while store
// grows.
struct Columns {
  std::vector<std::unique_ptr<ColonneSoundTrack>> store;
  std::vector<const ColonneSoundTrack*> view;
  // A column of n frames: left value base + i, right value -(base + i).
  void add(int n, int base) {
    auto c = std::make_unique<ColonneSoundTrack>();
    std::memset(c.get(), 0, sizeof *c);
    // The count is kept even when out of range while the loop stops at 128, so a column of 129 can
    // be built without writing 129 frames.
    c->count = n;
    for (int i = 0; i < n && i < 128; ++i) {
      c->samples[2 * i] = uint16_t(base + i);
      c->samples[2 * i + 1] = uint16_t(-(base + i));
    }
    // Taken before the move, which leaves c null.
    view.push_back(c.get());
    store.push_back(std::move(c));
  }
};

uint32_t u32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint16_t u16(const std::string& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

class WavFile : public TempRootTest {};

// Three columns of 40 frames of 4 bytes make 480 data bytes and a file of 526. Equal counts take
// the path without resampling, so the rate must follow each code.
TEST_F(WavFile, ConstantCountsAreWrittenAsStoredAtTheirResolutionsRate) {
  for (int code : {0, 5, 9}) {
    SCOPED_TRACE(code);
    Columns cols;
    for (int c = 0; c < 3; ++c) cols.add(40, 100 * c);
    ASSERT_EQ(writeSoundFile(kSoundFile, cols.view, code), 0);
    const std::string b = readBytes(dev(kSoundFile));
    const uint32_t rate = uint32_t(256.0f * tab_resol[code]);
    const uint32_t data = 3 * 40 * 4;
    // Stops here on a wrong size, since the reads below use fixed offsets.
    ASSERT_EQ(b.size(), 46 + data);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(b, 4), data + 38);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(b, 16), 18u);
    EXPECT_EQ(u16(b, 20), 1);
    EXPECT_EQ(u16(b, 22), 2);
    EXPECT_EQ(u32(b, 24), rate);
    EXPECT_EQ(u32(b, 28), rate * 4);
    EXPECT_EQ(u16(b, 32), 4);
    EXPECT_EQ(u16(b, 34), 16);
    EXPECT_EQ(u16(b, 36), 0);
    EXPECT_EQ(b.substr(38, 4), "data");
    EXPECT_EQ(u32(b, 42), data);
    // Column 1, frame 3: left 103, right -103.
    EXPECT_EQ(int16_t(u16(b, 46 + 40 * 4 + 12)), 103);
    // Byte 220: 46 of header, 160 of column 0, 12 for three frames and 2 for the left value.
    EXPECT_EQ(int16_t(u16(b, 46 + 40 * 4 + 14)), -103);
  }
}

// The rate must be that of code 9 although 3 is passed. Each column becomes 78 frames of 4 bytes,
// 312, whatever its own count, which makes 936 data bytes and a file of 982.
TEST_F(WavFile, AResolutionChangeResamplesEveryColumnTo78FramesAtResolution9) {
  Columns cols;
  cols.add(40, 0);
  cols.add(64, 0);
  cols.add(20, 0);
  ASSERT_EQ(writeSoundFile(kSoundFile, cols.view, 3), 0);
  const std::string b = readBytes(dev(kSoundFile));
  EXPECT_EQ(u32(b, 24), uint32_t(256.0f * tab_resol[9]));
  EXPECT_EQ(u32(b, 42), 3u * 312u);
  EXPECT_EQ(b.size(), 46u + 3u * 312u);
}

// Counts of 30 and 50 force the resampling. With one fixed value per channel, any mixing of left
// and right or a fall towards zero at a column's edge would show.
TEST_F(WavFile, ConstantChannelsStayConstantThroughTheResampling) {
  Columns cols;
  for (int n : {30, 50}) {
    cols.add(n, 0);
    ColonneSoundTrack* c = cols.store.back().get();
    for (int i = 0; i < n; ++i) {
      c->samples[2 * i] = uint16_t(1200);
      c->samples[2 * i + 1] = uint16_t(-700);
    }
  }
  SoundData d;
  ASSERT_TRUE(soundDataOf(cols.view, 0, &d));
  EXPECT_TRUE(d.resampled);
  ASSERT_EQ(d.samples.size(), 2u * 156u);
  for (size_t i = 0; i < d.samples.size(); i += 2) {
    EXPECT_EQ(d.samples[i], 1200) << i;
    EXPECT_EQ(d.samples[i + 1], -700) << i;
  }
}

// A count above 128 is tried both first and later in the range; zero is tried only first, where it
// is refused.
TEST_F(WavFile, CountsOutOfRangeAndAnEmptyStartAreRefusedWithoutAFile) {
  struct Case {
    std::vector<int> counts;
    const char* why;
  } cases[] = {{{40, 129, 40}, "a column holds at most 128 frames"},
               {{129}, "first column too large"},
               {{0, 40}, "first column without frames"},
               {{}, "empty range"},
               {{40, -1}, "negative count"}};
  for (const Case& c : cases) {
    Columns cols;
    for (int n : c.counts) cols.add(n, 0);
    EXPECT_EQ(writeSoundFile(kSoundFile, cols.view, 9), -1) << c.why;
    EXPECT_FALSE(std::filesystem::exists(dev(kSoundFile))) << c.why;
  }
}

// Equal counts keep the frames as stored, so 200 x 61 must come back exactly.
TEST_F(WavFile, SoxiReadsRateChannelsAndDuration) {
  Columns cols;
  // 200 columns of 61 frames at resolution 5: 12200 frames at 6410 Hz.
  for (int c = 0; c < 200; ++c) cols.add(61, c);
  ASSERT_EQ(writeSoundFile(kSoundFile, cols.view, 5), 0);
  const std::string file = dev(kSoundFile);
  int status = 0;
  EXPECT_EQ(run("soxi -r '" + file + "'", &status), std::to_string(uint32_t(256.0f * tab_resol[5])) + "\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(run("soxi -c '" + file + "'"), "2\n");
  EXPECT_EQ(run("soxi -b '" + file + "'"), "16\n");
  EXPECT_EQ(run("soxi -s '" + file + "'"), "12200\n");
}

}  // namespace
