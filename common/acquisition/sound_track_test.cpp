/*
 * Checks the resampling on generated columns whose two channels differ, so that a mix-up between
 * them shows. The tests read the result from the global interpol_buffer through re() and im(),
 * which hold only the latest call's output.
 */
#include "common/acquisition/sound_track.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Interleaved frames: real part re(i), imaginary part im(i).
template <class Re, class Im>
std::vector<int16_t> frames(int count, Re re, Im im) {
  std::vector<int16_t> v;
  for (int i = 0; i < count; ++i) {
    v.push_back(int16_t(re(i)));
    v.push_back(int16_t(im(i)));
  }
  return v;
}

int re(int f) { return interpol_buffer[2 * f]; }
int im(int f) { return interpol_buffer[2 * f + 1]; }

TEST(SoundTrack, SameCountIsTheIdentity) {
  auto in = frames(78, [](int i) { return i * 100 - 3000; }, [](int i) { return -i * 7; });
  // With 78 frames in and out, each block is one frame long, so no interpolated value is written.
  generateBuffSoundTrack(in.data(), 156, 156);
  for (int k = 0; k < 156; ++k) ASSERT_EQ(interpol_buffer[k], in[k]) << k;
}

TEST(SoundTrack, HalfTheCountGivesEachFrameAndTheMidpointPerChannel) {
  auto in = frames(39, [](int i) { return i * 101; }, [](int i) { return 5000 - i * 33; });
  generateBuffSoundTrack(in.data(), 78, 156);
  // 39 frames into 78 give blocks of exactly two. Only the first 38 frames have a successor to
  // ramp toward.
  for (int i = 0; i < 38; ++i) {
    ASSERT_EQ(re(2 * i), i * 101);
    ASSERT_EQ(re(2 * i + 1), i * 101 + 101 / 2);
    ASSERT_EQ(im(2 * i), 5000 - i * 33);
    ASSERT_EQ(im(2 * i + 1), 5000 - i * 33 - 33 / 2);  // the half difference toward zero
  }
  // The last frame is held for its block: no dip toward zero.
  EXPECT_EQ(re(76), 38 * 101);
  EXPECT_EQ(re(77), 38 * 101);
  EXPECT_EQ(im(77), 5000 - 38 * 33);
}

TEST(SoundTrack, MoreInputThanOutputTakesTheFirstValues) {
  auto in = frames(100, [](int i) { return i; }, [](int i) { return -i; });
  generateBuffSoundTrack(in.data(), 200, 156);
  for (int k = 0; k < 156; ++k) ASSERT_EQ(interpol_buffer[k], in[k]) << k;
}

TEST(SoundTrack, ConstantAndRampInputsStayOnTheirChannelWithoutADip) {
  // These counts mix even and uneven divisions. 77 frames into 78 is the tightest: the blocks
  // cover 77 output frames, and the last one is filled by the closing write alone.
  for (int frameCount : {10, 20, 25, 30, 50, 60, 77}) {
    auto constant = frames(frameCount, [](int) { return 1200; }, [](int) { return -900; });
    generateBuffSoundTrack(constant.data(), 2 * frameCount, 156);
    for (int f = 0; f < 78; ++f) {
      ASSERT_EQ(re(f), 1200) << frameCount << " frame " << f;
      ASSERT_EQ(im(f), -900) << frameCount << " frame " << f;
    }
    auto ramp = frames(frameCount, [](int i) { return 1000 + 40 * i; }, [](int i) { return -40 * i; });
    generateBuffSoundTrack(ramp.data(), 2 * frameCount, 156);
    // Steps are cut toward zero, so a block cannot pass the next input frame. With 10 frames, a
    // block of 7 climbs by 40 / 7 = 5 and ends 30 above its start, below the next value at 40.
    for (int f = 1; f < 78; ++f) {
      ASSERT_GE(re(f), re(f - 1)) << frameCount << " frame " << f;  // rising, never back to 0
      ASSERT_LE(im(f), im(f - 1)) << frameCount << " frame " << f;
    }
    EXPECT_EQ(re(77), 1000 + 40 * (frameCount - 1));
    EXPECT_EQ(im(77), -40 * (frameCount - 1));
  }
}

TEST(SoundTrack, NoInputLeavesTheBuffer) {
  // A marker value: the call must return before it clears the buffer.
  interpol_buffer[0] = 77;
  generateBuffSoundTrack(nullptr, 0, 156);
  EXPECT_EQ(interpol_buffer[0], 77);
}

}  // namespace
