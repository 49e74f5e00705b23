// The temporary products of a video or sound export in "/tmp": the frames
// "/tmp/file%04d", the soundless video, the sound file, its compressed form
// and the video with sound; and the padding of the frames for the encoder.
#pragma once
#include <string>

extern const char* const kSoundFile;        // "/tmp/sound_doppler.wav"
extern const char* const kSoundMp2File;     // "/tmp/sound_doppler.mp2"
extern const char* const kVideoFile;        // "/tmp/video_doppler.mpg"
extern const char* const kVideoSilentFile;  // "/tmp/brix.mpg"

// "/tmp/file%04d" of frame k.
std::string framePath(int k);

// The copies that bring the frames of a replay of `columns` columns (frame
// k taken at column 8k) up to the next multiple of 16 plus one frame: frame
// `source` copied to `first` .. `last`; none (first > last) for fewer than
// 8 columns. When the column count is a multiple of 8 its frame k was never
// taken: the last existing frame fills it too.
struct FramePadding {
  int source = 0;
  int first = 1;
  int last = 0;
  int copies() const { return last >= first ? last - first + 1 : 0; }
};
FramePadding framePadding(int columns);
// Makes the copies; the number of frames on disk afterwards, or -1 when a
// copy failed.
int addOverImagesMultiple16(int columns);

// Removes the frames and the four products, so that no export can take up
// a product of an earlier one; makes "/tmp" when the device root has none.
void removeVideoProducts();
// Removes the frames only.
void removeVideoFrames();
