/*
 * Creates JPEG files from a pixel callback and from bitmaps built in memory, then decodes them
 * with the external djpeg program to compare size and colours. JPEG is lossy, so colours are
 * compared through near() and sampled away from edges. Damaged bitmaps and a full device cover the
 * failing paths, where the functions must return -1 and let the program go on.
 */
#include "common/archive/jpeg_page.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/tests/temp_root.h"

namespace {

// Decoded picture: djpeg's binary PPM, parsed.
struct Ppm {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Packs the three bytes as 0x00RRGGBB, the form PixelRGBFn returns, so expected colours can be
  // written the same way. No bounds are checked; the tests assert width and height first.
  uint32_t at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

class JpegPageTest : public TempRootTest {
 protected:
  // On a decoder failure the picture comes back empty with width 0, which the callers' size
  // assertions catch before any pixel is read.
  Ppm decode(const std::string& jpeg_path) {
    int status = -1;
    std::string out = run("djpeg -pnm '" + jpeg_path + "' 2>/dev/null", &status);
    Ppm ppm;
    EXPECT_EQ(status, 0) << "djpeg refused " << jpeg_path;
    int maxval = 0, consumed = 0;
    // %n stores how many characters were parsed and is not counted in the result, hence 3 for four
    // conversions.
    if (sscanf(out.c_str(), "P6 %d %d %d%n", &ppm.width, &ppm.height, &maxval, &consumed) == 3) {
      // Exactly one whitespace byte follows the maximum value. Skipping more would lose pixels
      // whose bytes happen to look like blanks.
      ppm.rgb.assign(out.begin() + consumed + 1, out.end());
      EXPECT_EQ(ppm.rgb.size(), static_cast<size_t>(ppm.width) * ppm.height * 3);
    }
    return ppm;
  }
  // A 24-bit bottom-up bitmap whose top half is red and bottom half blue.
  static std::string bitmap(int width, int height, int bits = 24) {
    // Same padding rule as the converter: 101 pixels give 304 bytes a row, 16 pixels give 48.
    int row = (width * bits / 8 + 3) & ~3;
    std::string b(54 + static_cast<size_t>(row) * height, '\0');
    auto put32 = [&](size_t at, uint32_t v) { memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<char>(bits);
    // For other depths the pixels stay zero, as such a file should be refused from its header.
    for (int r = 0; bits == 24 && r < height; ++r) {  // r = 0 is the bottom row
      // Rows are counted from the bottom, so the upper half of the index range is the top of the
      // picture.
      bool top_half = r >= height / 2;
      for (int x = 0; x < width; ++x) {
        char* px = &b[54 + static_cast<size_t>(r) * row + 3 * x];
        px[0] = top_half ? 0 : char(255);  // blue
        px[1] = 0;                         // green
        px[2] = top_half ? char(255) : 0;  // red
      }
    }
    return b;
  }
  // Each channel may differ by up to 40, enough for compression loss but far from confusing red
  // with blue.
  static bool near(uint32_t c, uint32_t want) {
    for (int s = 0; s < 24; s += 8) {
      int d = int((c >> s) & 255) - int((want >> s) & 255);
      if (d > 40 || d < -40) return false;
    }
    return true;
  }
};

TEST_F(JpegPageTest, ImageInMemoryDecodesWithItsColours) {
  std::string path = dev("/tmp/page.jpg");
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_EQ(writeJPEG(f, 64, 48, [](int x, int) { return x < 32 ? 0x00FF00u : 0xFFFFFFu; },
                      JPEG_QUALITY_IMAGE),
            0);
  ASSERT_EQ(fclose(f), 0);
  Ppm ppm = decode(path);
  ASSERT_EQ(ppm.width, 64);
  ASSERT_EQ(ppm.height, 48);
  // Columns 5 and 60 are well away from the colour change at 32, where compression mixes the two
  // sides.
  EXPECT_TRUE(near(ppm.at(5, 20), 0x00FF00));
  EXPECT_TRUE(near(ppm.at(60, 20), 0xFFFFFF));
}

TEST_F(JpegPageTest, BitmapRowsArePaddedAndTurnedTopDown) {
  // 101 pixels of 3 bytes: 303-byte rows stored as 304.
  std::string bmp = dev("/tmp/tmp.bmp");
  writeBytes(bmp, bitmap(101, 40));
  std::string path = dev("/tmp/page.jpg");
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_EQ(convBMPtoFILEpJPEG(bmp.c_str(), f, JPEG_QUALITY_PRINTED), 0);
  ASSERT_EQ(fclose(f), 0);
  Ppm ppm = decode(path);
  ASSERT_EQ(ppm.width, 101);
  ASSERT_EQ(ppm.height, 40);
  // Row 2 must be red and row 37 blue. A picture left upside down, or with red and blue exchanged,
  // would swap them.
  EXPECT_TRUE(near(ppm.at(50, 2), 0xFF0000)) << std::hex << ppm.at(50, 2);
  EXPECT_TRUE(near(ppm.at(50, 37), 0x0000FF)) << std::hex << ppm.at(50, 37);
}

TEST_F(JpegPageTest, MalformedBitmapsAreRefused) {
  std::string good = bitmap(16, 8);
  // Replaces one 32-bit header field in a copy of the good bitmap: 10 is the pixel offset, 18 the
  // width, 22 the height.
  auto with32 = [&](size_t at, uint32_t v) {
    std::string b = good;
    memcpy(&b[at], &v, 4);
    return b;
  };
  // The good file is 54 + 8 x 48 = 438 bytes. Cut to 30 it lacks part of the info header, and cut
  // by 10 its last row is incomplete. The height 0xFFFFFFF8 reads as -8.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not BM", "XX" + good.substr(2)},
      {"header only", good.substr(0, 30)},
      {"pixels cut short", good.substr(0, good.size() - 10)},
      {"8 bits a pixel", bitmap(16, 8, 8)},
      {"zero width", with32(18, 0)},
      {"negative height", with32(22, 0xFFFFFFF8u)},
      {"huge width", with32(18, 0x7FFFFFFFu)},
      {"pixel offset past the end", with32(10, 0x10000000u)},
  };
  std::string bmp = dev("/tmp/tmp.bmp");
  for (const auto& c : cases) {
    writeBytes(bmp, c.bytes);
    std::string path = dev("/tmp/out.jpg");
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_EQ(convBMPtoFILEpJPEG(bmp.c_str(), f, 75), -1) << c.name;
    fclose(f);
    // Every check comes before compression starts, so a refused bitmap leaves the output empty.
    EXPECT_EQ(readBytes(path), "") << c.name << ": nothing written";
  }
  FILE* f = fopen(dev("/tmp/out.jpg").c_str(), "wb");
  EXPECT_EQ(convBMPtoFILEpJPEG(dev("/tmp/missing.bmp").c_str(), f, 75), -1);
  fclose(f);
}

TEST_F(JpegPageTest, FailedWriteReturnsFailureInsteadOfEnding) {
  FILE* f = fopen("/dev/full", "wb");
  ASSERT_NE(f, nullptr);
  // The stream keeps its buffer, so the error appears when data is flushed, at the latest when the
  // compressor finishes. my_error_exit then jumps back and -1 is returned in place of the
  // library's usual exit.
  EXPECT_EQ(writeJPEG(f, 300, 300, [](int x, int y) { return uint32_t(x * y); }, 85), -1);
  fclose(f);
}

}  // namespace
