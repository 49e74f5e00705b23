/*
 * Checks the letter record byte by byte, its computed size, loading next to foreign bytes, damaged
 * records and failed writes. Helpers build records by hand and pass them through files in a
 * temporary root, so the loader is also tested on bytes the writer would not produce. The letter
 * lives in globals, so each test ends by freeing it.
 */
#include "common/archive/letter.h"

#include <cstring>
#include <string>

#include "common/tests/temp_root.h"

namespace {

class LetterTest : public TempRootTest {
 protected:
  // The globals outlive the fixture; without this, one test's letter would show up in the next.
  void TearDown() override {
    freeLetter();
    TempRootTest::TearDown();
  }
  // Writes the letter in memory to a file and returns its bytes.
  std::string stored(int* result = nullptr) {
    std::string path = dev("/tmp/letter");
    FILE* f = fopen(path.c_str(), "wb");
    int r = saveLetterInFile(f);
    if (result) *result = r;
    // Closed before reading back, so that buffered bytes have reached the file.
    fclose(f);
    return readBytes(path);
  }
  FILE* openWith(const std::string& bytes) {
    std::string path = dev("/tmp/in");
    writeBytes(path, bytes);
    return fopen(path.c_str(), "rb");
  }
  static std::string u32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
  // The next slot is a parameter so that a test can promise a run that does not follow. Colours
  // and words match those of attrs(), which lets the result be compared with what the writer
  // stores.
  static std::string seg(int32_t start, int32_t end, uint32_t next, const std::string& font) {
    StoredSegLetter rec{start, end, 0, 0x112233, 0x445566, 7, 8, next};
    return std::string(reinterpret_cast<const char*>(&rec), 32) + u32(uint32_t(font.size() + 1)) +
           font + std::string(1, '\0');
  }
  // The cast is harmless to the literal because appendSegLetter only reads the name and stores a
  // copy.
  static LetterAttrs attrs(const char* font) { return {const_cast<char*>(font), 0x112233, 0x445566, 7, 8}; }
};

TEST_F(LetterTest, NoLetterIsTheSingleWordZero) {
  int result = 0;
  EXPECT_EQ(stored(&result), std::string(4, '\0'));
  EXPECT_EQ(result, LETTER_EMPTY_WRITTEN);
  EXPECT_EQ(getSizeLetter(), 4u);
}

TEST_F(LetterTest, OneRunLetterHasGoldenBytesAndSize) {
  setLetterText("abc");
  ASSERT_TRUE(appendSegLetter(0, 3, attrs("helv12")));
  EXPECT_EQ(getSizeLetter(), 55u);  // 8 + 4 + 36 + 7
  // -9 is none of the save results, so a value left unset would be noticed.
  int result = -9;
  std::string b = stored(&result);
  EXPECT_EQ(result, LETTER_WRITTEN);
  EXPECT_EQ(b, u32(1) + u32(4) + std::string("abc\0", 4) + seg(0, 3, 0, "helv12"));
  EXPECT_EQ(b.size(), getSizeLetter());
}

TEST_F(LetterTest, RoundTripKeepsRunsInOrder) {
  setLetterText("Dear colleague,\nresults");
  ASSERT_TRUE(appendSegLetter(0, 5, attrs("helv14b")));
  // A null font is stored as an empty string and comes back as "", not as null; the list of
  // expected fonts below relies on it.
  ASSERT_TRUE(appendSegLetter(5, 16, attrs(nullptr)));
  ASSERT_TRUE(appendSegLetter(16, 23, attrs("time10")));
  std::string b = stored();
  ASSERT_EQ(b.size(), getSizeLetter());
  freeLetter();

  // The extra bytes play the next section. The position after loading must equal the record's
  // size, or some of them were consumed.
  FILE* f = openWith(b + "NEXT");
  ASSERT_EQ(loadLetterInFile(f, static_cast<long>(b.size())), 0);
  EXPECT_EQ(ftell(f), static_cast<long>(b.size()));
  fclose(f);
  ASSERT_NE(text_letter, nullptr);
  EXPECT_STREQ(text_letter, "Dear colleague,\nresults");
  const char* fonts[] = {"helv14b", "", "time10"};
  int32_t starts[] = {0, 5, 16}, ends[] = {5, 16, 23};
  int n = 0;
  for (Seg_letter* s = first_seg; s; s = s->next, ++n) {
    // Stops a list that is too long before it indexes past the three expected entries.
    ASSERT_LT(n, 3);
    EXPECT_EQ(s->start, starts[n]);
    EXPECT_EQ(s->end, ends[n]);
    EXPECT_STREQ(s->attrs.font, fonts[n]);
    EXPECT_EQ(s->attrs.text_color, 0x112233u);
    EXPECT_EQ(s->attrs.word4, 8u);
  }
  EXPECT_EQ(n, 3);
}

// A letter whose text has no run stops at the end of its section, instead of
// taking the next section's bytes for runs.
TEST_F(LetterTest, TextWithoutRunsStopsAtTheEndOfItsSection) {
  // 4 + 4 + 6 = 14 bytes, and loading is told to end there. Without that limit the 16 bytes of the
  // next section would be taken for the start of a run, and the load would fail as cut short.
  std::string letter = u32(1) + u32(6) + std::string("hello\0", 6);
  std::string next_section = std::string("TAG\0", 4) + u32(0x1000) + u32(4) + "abc" + '\0';
  FILE* f = openWith(letter + next_section);
  ASSERT_EQ(loadLetterInFile(f, static_cast<long>(letter.size())), 0);
  EXPECT_EQ(ftell(f), static_cast<long>(letter.size()));
  fclose(f);
  EXPECT_STREQ(text_letter, "hello");
  EXPECT_EQ(first_seg, nullptr);

  f = openWith(letter);  // last item of an archive: bounded by the file
  EXPECT_EQ(loadLetterInFile(f), 0);
  EXPECT_EQ(first_seg, nullptr);
  fclose(f);
}

TEST_F(LetterTest, MalformedRecordsAreRefused) {
  const std::string text = u32(1) + u32(4) + std::string("abc\0", 4);
  struct Case {
    const char* name;
    std::string bytes;
    bool text_kept;
    int runs_kept = 0;
  } cases[] = {
      {"empty", "", false},
      {"no letter", u32(0), false},
      {"unknown type", u32(7) + u32(4) + "abc" + '\0', false},
      {"length zero", u32(1) + u32(0), false},
      {"length past the end", u32(1) + u32(1000) + "abc", false},
      {"length 4 GiB", u32(1) + u32(0xFFFFFFFFu) + "abc", false},
      {"run cut short", text + seg(0, 3, 0, "f").substr(0, 20), true},
      {"font length past the end", text + seg(0, 3, 0, "f").substr(0, 32) + u32(999) + "f", true},
      {"font length zero", text + seg(0, 3, 0, "f").substr(0, 32) + u32(0), true},
      {"run past the text", text + seg(0, 9, 0, "f"), true},
      {"negative start", text + seg(-1, 2, 0, "f"), true},
      {"next set on the last run", text + seg(0, 3, 1, "f"), true, 1},
  };
  // Nothing is freed between cases: the loader clears the letter itself, so text and runs counted
  // here come from the current case.
  for (const auto& c : cases) {
    FILE* f = openWith(c.bytes);
    EXPECT_EQ(loadLetterInFile(f), -1) << c.name;
    fclose(f);
    EXPECT_EQ(text_letter != nullptr, c.text_kept) << c.name;
    int runs = 0;
    for (Seg_letter* s = first_seg; s; s = s->next) ++runs;
    EXPECT_EQ(runs, c.runs_kept) << c.name << ": what was read before the fault is kept";
  }
  // The text loses no bound when the stored zero is missing.
  FILE* f = openWith(u32(1) + u32(3) + "abc");
  EXPECT_EQ(loadLetterInFile(f), 0);
  fclose(f);
  EXPECT_STREQ(text_letter, "ab");
}

TEST_F(LetterTest, FailedWriteIsReturnedNotFatal) {
  setLetterText(std::string(10000, 'x').c_str());
  ASSERT_TRUE(appendSegLetter(0, 10, attrs("helv12")));
  // This Linux device opens normally and fails every write for lack of space.
  FILE* f = fopen("/dev/full", "wb");
  ASSERT_NE(f, nullptr);
  // Unbuffered, so the error appears in fwrite. With a buffer, the four bytes of the second save
  // would seem written and fail only at fclose.
  setvbuf(f, nullptr, _IONBF, 0);
  EXPECT_EQ(saveLetterInFile(f), LETTER_WRITE_FAILED);
  freeLetter();
  // With no letter the single word fails too, and that must not be reported as
  // LETTER_EMPTY_WRITTEN.
  EXPECT_EQ(saveLetterInFile(f), LETTER_WRITE_FAILED);
  fclose(f);
}

}  // namespace
