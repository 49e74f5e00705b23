/*
 * Writes page sections with writeImgJpegPrev and looks at the stored bytes, both raw and through
 * skipImageJpeg and the external djpeg decoder. A section is 12 bytes of tag, type and size, then
 * the 8-byte ImageJpeg header, then the picture. The tests walk the file with those two lengths.
 */
#include "common/archive/image_jpeg.h"

#include <cstring>
#include <string>

#include "common/archive/jpeg_page.h"
#include "common/archive/section_img.h"
#include "common/tests/temp_root.h"

namespace {

class ImageJpegTest : public TempRootTest {
 protected:
  // Copies the bytes out because a field may lie at an unaligned offset; the order is the host's,
  // as the writer stores it.
  static uint32_t u32(const std::string& b, size_t at) {
    uint32_t v;
    memcpy(&v, &b[at], 4);
    return v;
  }
  static uint16_t u16(const std::string& b, size_t at) {
    uint16_t v;
    memcpy(&v, &b[at], 2);
    return v;
  }
};

TEST_F(ImageJpegTest, SizesArePatchedAfterThePicture) {
  std::string path = dev("/tmp/archive");
  // "HEAD" before the section makes it start at byte 4, so patching at offsets counted from the
  // file's start would be noticed.
  FILE* f = fopen(path.c_str(), "w+b");
  ASSERT_EQ(fwrite("HEAD", 4, 1, f), 1u);
  ASSERT_EQ(writeImgJpegPrev(f, 3, IMAGE_TYPE_PREVIEW,
                             [](FILE* out) {
                               std::string jpeg(5000, 'j');
                               return fwrite(jpeg.data(), jpeg.size(), 1, out) == 1 ? 0 : -1;
                             }),
            0);
  // The stream is left at the end, ready for the next record.
  ASSERT_EQ(fwrite("NEXT", 4, 1, f), 1u);
  fclose(f);
  std::string b = readBytes(path);
  // The picture is a filler of 5000 bytes, since the section code does not look inside it. The
  // section size is 5008, the picture plus its header, and sizeImage is 5000.
  ASSERT_EQ(b.size(), 4u + 12 + 8 + 5000 + 4);
  EXPECT_EQ(b.substr(4, 4), std::string("TAG\0", 4));
  EXPECT_EQ(u32(b, 8), 0x400u);
  EXPECT_EQ(u32(b, 12), 5008u);
  EXPECT_EQ(u16(b, 16), 3);
  EXPECT_EQ(u16(b, 18), IMAGE_TYPE_PREVIEW);
  EXPECT_EQ(u32(b, 20), 5000u);
  EXPECT_EQ(b.substr(b.size() - 4), "NEXT");
}

TEST_F(ImageJpegTest, ReviewPagesAreSkippableAndDecodable) {
  std::string path = dev("/tmp/exam");
  FILE* f = fopen(path.c_str(), "w+b");
  for (int page = 0; page < 2; ++page) {
    ASSERT_EQ(writeImgJpegPrev(f, page, IMAGE_TYPE_REVIEW,
                               [page](FILE* out) {
                                 // The pages are 80 and 81 pixels wide, which lets the decoder's
                                 // output tell which page was cut out.
                                 return writeJPEG(
                                     out, 80 + page, 60,
                                     [](int x, int) { return x < 40 ? 0xFF0000u : 0x0000FFu; },
                                     JPEG_QUALITY_IMAGE);
                               }),
              0);
  }
  ASSERT_EQ(fwrite("USER", 4, 1, f), 1u);
  ASSERT_EQ(fclose(f), 0);

  // The reader steps over both pages and lands on the next record.
  f = fopen(path.c_str(), "rb");
  // One call has to pass both sections and stop at the first bytes that are not a page picture.
  ASSERT_EQ(skipImageJpeg(f), 0);
  char next[4];
  ASSERT_EQ(fread(next, 4, 1, f), 1u);
  EXPECT_EQ(std::string(next, 4), "USER");
  fclose(f);

  // Each page's JPEG bytes decode on their own, with the page's size.
  std::string b = readBytes(path);
  size_t at = 0;
  for (int page = 0; page < 2; ++page) {
    ASSERT_EQ(u32(b, at + 4), 0x400u);
    uint32_t section = u32(b, at + 8);
    EXPECT_EQ(u16(b, at + 12), page);
    EXPECT_EQ(u16(b, at + 14), IMAGE_TYPE_REVIEW);
    uint32_t size = u32(b, at + 16);
    EXPECT_EQ(section, size + 8);
    std::string jpg = dev("/tmp/page" + std::to_string(page) + ".jpg");
    writeBytes(jpg, b.substr(at + 20, size));
    int status = -1;
    // Standard error is merged into the output so that a decoder message appears in the failure
    // text.
    std::string ppm = run("djpeg -pnm '" + jpg + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << ppm.substr(0, 200);
    EXPECT_EQ(ppm.rfind("P6\n" + std::to_string(80 + page) + " 60\n", 0), 0u);
    // The section size leaves out its own 12-byte header, so that is added to reach the next page.
    at += 12 + section;
  }
}

TEST_F(ImageJpegTest, FailedPictureOrWriteIsReported) {
  std::string path = dev("/tmp/archive");
  FILE* f = fopen(path.c_str(), "w+b");
  EXPECT_EQ(writeImgJpegPrev(f, 0, 0, [](FILE*) { return -1; }), -1);
  fclose(f);

  f = fopen("/dev/full", "w+b");
  ASSERT_NE(f, nullptr);
  setvbuf(f, nullptr, _IONBF, 0);
  // The callback reports success here, so the failure has to come from writing the section's own
  // fields.
  EXPECT_EQ(writeImgJpegPrev(f, 0, 0, [](FILE*) { return 0; }), -1);
  fclose(f);
}

}  // namespace
