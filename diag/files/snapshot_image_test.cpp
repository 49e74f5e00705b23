/*
 * Writes a small made-up picture to a temporary stream and reads it back, checking fields, pixels
 * and where the stream stops; then tries the empty section and one with too small a length.
 * ImgSnapshot is global, so both tests begin with dropSnapshot to start without a picture.
 */
#include "diag/files/snapshot_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gui/pg_draw.h"

namespace {

// A 24-bit picture of w x h pixels with lines padded to `bpl`.
PhImage_t* picture(int w, int h, int bpl) {
  auto* img = static_cast<PhImage_t*>(std::calloc(1, sizeof(PhImage_t)));
  img->type = Pg_IMAGE_DIRECT_888;
  img->size = PhDim_t{static_cast<unsigned short>(w), static_cast<unsigned short>(h)};
  img->bpl = bpl;
  img->image = static_cast<char*>(std::malloc(static_cast<size_t>(bpl) * h));
  // Steps of 7 give 256 different bytes before the pattern repeats, so shifted or swapped lines of
  // the 64-byte picture show up.
  for (int i = 0; i < bpl * h; ++i) img->image[i] = static_cast<char>(i * 7 + 3);
  return img;
}

TEST(ReviewSnapshot, SavedPictureReadsBackPixelForPixel) {
  dropSnapshot();
  // 5 pixels of 3 bytes make 15, padded to 16 a line; 4 lines make the 64 bytes compared below.
  ImgSnapshot = picture(5, 4, 16);
  size_ImgSnapshot = 4242;
  const PhImage_t before = *ImgSnapshot;
  // Copied out, because dropSnapshot releases the picture before the comparison.
  std::vector<char> pixels(ImgSnapshot->image, ImgSnapshot->image + 64);
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const int size = getSizeImgSnapshot();
  EXPECT_EQ(size, 56 + 64);
  ASSERT_EQ(saveBufferImageInFile(f), 0);
  std::fputs("next", f);  // the following section
  std::rewind(f);
  dropSnapshot();
  ASSERT_EQ(loadBufferImageInFile(f, static_cast<uint32_t>(size)), 0);
  ASSERT_NE(ImgSnapshot, nullptr);
  EXPECT_EQ(size_ImgSnapshot, 4242u);
  EXPECT_EQ(ImgSnapshot->type, before.type);
  EXPECT_EQ(ImgSnapshot->bpl, 16);
  EXPECT_EQ(ImgSnapshot->size.w, 5);
  EXPECT_EQ(ImgSnapshot->size.h, 4);
  EXPECT_EQ(std::memcmp(ImgSnapshot->image, pixels.data(), pixels.size()), 0);
  char next[5] = {};
  // Finding these four bytes next shows that the load stopped exactly at the end of its section.
  EXPECT_EQ(std::fread(next, 1, 4, f), 4u);
  EXPECT_STREQ(next, "next");
  std::fclose(f);
  dropSnapshot();
}

TEST(ReviewSnapshot, NoPictureIsAnEmptyLengthWordAndAShortOneIsRefused) {
  dropSnapshot();
  FILE* f = std::tmpfile();
  EXPECT_EQ(getSizeImgSnapshot(), 0);
  ASSERT_EQ(saveBufferImageInFile(f), 0);
  EXPECT_EQ(std::ftell(f), 4);
  std::rewind(f);
  EXPECT_EQ(loadBufferImageInFile(f, 0), 0);
  EXPECT_EQ(ImgSnapshot, nullptr);
  std::fclose(f);

  ImgSnapshot = picture(5, 4, 16);
  f = std::tmpfile();
  ASSERT_EQ(saveBufferImageInFile(f), 0);
  dropSnapshot();
  // The picture takes 56 + 64 bytes, so the 66 claimed below put the end inside its pixels.
  std::rewind(f);
  // A section that claims fewer bytes than the picture holds.
  EXPECT_NE(loadBufferImageInFile(f, 56 + 10), 0);
  EXPECT_EQ(ImgSnapshot, nullptr);
  std::fclose(f);
}

}  // namespace
