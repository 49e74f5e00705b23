#include "common/archive/section_img.h"

#include <cstring>
#include <string>

#include "common/tests/temp_root.h"

namespace {

class SectionImgTest : public TempRootTest {
 protected:
  FILE* openWith(const std::string& bytes) {
    path_ = dev("/tmp/sections");
    writeBytes(path_, bytes);
    return fopen(path_.c_str(), "rb");
  }
  static std::string header(uint32_t type, uint32_t size) {
    std::string h("TAG\0", 4);
    h.append(reinterpret_cast<const char*>(&type), 4);
    h.append(reinterpret_cast<const char*>(&size), 4);
    return h;
  }
  std::string path_;
};

TEST_F(SectionImgTest, HeaderHasGoldenBytesAndReadsBack) {
  std::string path = dev("/tmp/h");
  FILE* f = fopen(path.c_str(), "w+b");
  ASSERT_EQ(writeSectionImg(f, 0x400, 5008), 0);
  fclose(f);
  EXPECT_EQ(readBytes(path), std::string("TAG\0\x00\x04\0\0\x90\x13\0\0", 12));

  f = fopen(path.c_str(), "rb");
  uint32_t type = 0, size = 0;
  EXPECT_EQ(readSectionImg(f, &type, &size), 0);
  EXPECT_EQ(type, 0x400u);
  EXPECT_EQ(size, 5008u);
  EXPECT_EQ(readSectionImg(f, &type, &size), -1) << "end of file";
  fclose(f);
}

TEST_F(SectionImgTest, WriteFailureIsReported) {
  FILE* f = fopen("/dev/full", "wb");
  ASSERT_NE(f, nullptr);
  setvbuf(f, nullptr, _IONBF, 0);
  EXPECT_EQ(writeSectionImg(f, 0x400, 1), -1);
  fclose(f);
}

// skipImageJpeg stops in front of the first bytes that are not a complete
// section; the table gives the file and where the reader must be left.
TEST_F(SectionImgTest, SkipStopsInFrontOfWhatIsNoCompleteSection) {
  const std::string body5 = "abcde";
  const std::string after = "USER-RECORD";
  struct Case {
    const char* name;
    std::string bytes;
    long expected_pos;
  } cases[] = {
      {"no section", after, 0},
      {"one page", header(0x400, 5) + body5 + after, 17},
      {"two sections, one unknown", header(0x400, 5) + body5 + header(0x123, 0) + after, 29},
      {"tag not TAG", std::string("TAX\0", 4) + after, 0},
      {"header cut short", header(0x400, 5).substr(0, 8), 0},
      {"body cut short", header(0x400, 5) + header(0x400, 100) + "xyz", 17},
      {"size past 2 GiB", header(0x400, 0xFFFFFFF0u) + after, 0},
      {"empty file", "", 0},
  };
  for (const auto& c : cases) {
    FILE* f = openWith(c.bytes);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(skipImageJpeg(f), 0) << c.name;
    EXPECT_EQ(ftell(f), c.expected_pos) << c.name;
    fclose(f);
  }
}

}  // namespace
