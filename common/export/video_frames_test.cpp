// Video frames: the PPM writer for both pixel sizes, the padding of the
// frames to a multiple of 16, and the removal of stale products.
#include "common/export/video_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/export/ppm_frame.h"
#include "common/tests/temp_root.h"

namespace {

class VideoFrames : public TempRootTest {};

// A 3 x 2 image of `bytes` bytes a pixel, pixel (x, y) blue x, green y, red 9.
PhImage_t imageOf(std::vector<unsigned char>& pixels, int bytes) {
  pixels.assign(size_t(3 * 2 * bytes), 0xEE);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      unsigned char* p = &pixels[size_t((y * 3 + x) * bytes)];
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = 9;
    }
  PhImage_t img{};
  img.size = PhDim_t{3, 2};
  img.bpl = 3 * bytes;
  img.image = reinterpret_cast<char*>(pixels.data());
  return img;
}

TEST_F(VideoFrames, PpmTurnsBlueGreenRedIntoRedGreenBlueForBothPixelSizes) {
  for (int bytes : {3, 4}) {
    std::vector<unsigned char> pixels;
    const PhImage_t img = imageOf(pixels, bytes);
    ASSERT_EQ(generatePPMFile("/tmp/file0000", &img, 255), 0);
    std::string want = "P6\n3 2\n255\n";
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) want += std::string{char(9), char(y), char(x)};
    EXPECT_EQ(readBytes(dev("/tmp/file0000")), want) << bytes;
  }
}

TEST_F(VideoFrames, PpmRefusesEmptyImagesOtherPixelSizesAndUnwritablePaths) {
  std::vector<unsigned char> pixels;
  PhImage_t img = imageOf(pixels, 3);
  PhImage_t empty = img;
  empty.size.w = 0;
  EXPECT_EQ(generatePPMFile("/tmp/file0000", &empty, 255), -1);
  PhImage_t two = img;
  two.bpl = 6;  // 2 bytes a pixel
  EXPECT_EQ(generatePPMFile("/tmp/file0000", &two, 255), -1);
  EXPECT_EQ(generatePPMFile("/tmp/missing/file0000", &img, 255), -1);
  EXPECT_FALSE(std::filesystem::exists(dev("/tmp/file0000")));
}

TEST_F(VideoFrames, PaddingTable) {
  struct Case {
    int columns, source, first, last, copies;
  } cases[] = {
      {0, 0, 1, 0, 0},              // k = 0: nothing
      {7, 0, 1, 0, 0},              // one frame, k = 0
      {15 * 8 + 1, 15, 16, 16, 1},  // k = 15
      {16 * 8 + 1, 16, 17, 32, 16}, // k = 16: a whole group of 16
      {17 * 8 + 1, 17, 18, 32, 15}, // k = 17
      {16 * 8, 15, 16, 32, 17},     // frame 16 never taken: frame 15 fills it too
      {64, 7, 8, 16, 9},            // 8 frames of a short video
  };
  for (const Case& c : cases) {
    const FramePadding p = framePadding(c.columns);
    EXPECT_EQ(p.copies(), c.copies) << c.columns;
    if (c.copies == 0) continue;
    EXPECT_EQ(p.source, c.source) << c.columns;
    EXPECT_EQ(p.first, c.first) << c.columns;
    EXPECT_EQ(p.last, c.last) << c.columns;
  }
}

TEST_F(VideoFrames, PaddingCopiesTheLastExistingFrame) {
  for (int k = 0; k < 8; ++k) writeBytes(dev(framePath(k)), "frame" + std::to_string(k));
  EXPECT_EQ(addOverImagesMultiple16(64), 17);
  for (int k = 8; k <= 16; ++k) EXPECT_EQ(readBytes(dev(framePath(k))), "frame7") << k;
  EXPECT_FALSE(std::filesystem::exists(dev(framePath(17))));
}

TEST_F(VideoFrames, RemovalTakesFramesAndProductsAndNothingElse) {
  for (const std::string& p : {framePath(0), framePath(12), std::string(kSoundFile), std::string(kSoundMp2File),
                               std::string(kVideoFile), std::string(kVideoSilentFile)})
    writeBytes(dev(p), "x");
  writeBytes(dev("/tmp/file_keep"), "x");
  writeBytes(dev("/tmp/other.txt"), "x");
  removeVideoProducts();
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dev("/tmp"))) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"file_keep", "other.txt"}));
}

}  // namespace
