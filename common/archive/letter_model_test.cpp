/*
 * Checks the model format against hand-built bytes, then damaged input, the size bound, the names
 * accepted for model files and the page height limit. The fixture works in a temporary root and
 * feeds raw bytes through a real file to readModelLetter. The endless case uses a pipe and a
 * writer thread instead, because no finite file can show that reading stops. The height test needs
 * no files and stands outside the fixture.
 */
#include "common/archive/letter_model.h"

#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "common/archive/text_height.h"
#include "common/tests/temp_root.h"

namespace {

class LetterModelTest : public TempRootTest {
 protected:
  // Takes the bytes in the machine's own order, as the code under test does when it writes its
  // structs.
  static std::string u32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
  int readFrom(const std::string& bytes, LetterModel* model) {
    std::string path = dev("/tmp/model");
    writeBytes(path, bytes);
    FILE* f = fopen(path.c_str(), "rb");
    int r = readModelLetter(f, model);
    fclose(f);
    return r;
  }
};

TEST_F(LetterModelTest, RunWithoutFontHasNoFontName) {
  LetterModel m{"Hi there", {{0, 2, std::string("helv12"), 1, 2, 3, 4}, {2, 8, std::nullopt, 5, 6, 7, 8}}};
  std::string path = modelLetterPath("normal");
  ASSERT_FALSE(path.empty());
  std::filesystem::create_directories(dev(LETTER_MODEL_DIR));
  ASSERT_EQ(writeModelLetterFile(path, m), 0);
  // The explicit sizes 9 and 7 keep the closing zeros, which a plain literal would lose. The first
  // run has flag 1 and a name after it, the second flag 0 and nothing: 4 + 9 + 28 + 4 + 7 + 28 =
  // 80 bytes.
  std::string expected = u32(9) + std::string("Hi there\0", 9) +
                         u32(0) + u32(2) + u32(1) + u32(1) + u32(2) + u32(3) + u32(4) +
                         u32(7) + std::string("helv12\0", 7) +
                         u32(2) + u32(8) + u32(0) + u32(5) + u32(6) + u32(7) + u32(8);
  EXPECT_EQ(readBytes(path), expected);

  LetterModel back;
  ASSERT_EQ(readFrom(expected, &back), 0);
  EXPECT_EQ(back.text, "Hi there");
  ASSERT_EQ(back.runs.size(), 2u);
  EXPECT_EQ(back.runs[0].font, std::optional<std::string>("helv12"));
  EXPECT_FALSE(back.runs[1].font.has_value());
  EXPECT_EQ(back.runs[1].end, 8);
  EXPECT_EQ(back.runs[1].word4, 8u);
}

TEST_F(LetterModelTest, MalformedModelsAreRefused) {
  std::string text = u32(4) + std::string("abc\0", 4);
  // The third word is 1, so this run promises a font name; used without one, it is the damage
  // being tested.
  std::string run = u32(0) + u32(3) + u32(1) + u32(0) + u32(0) + u32(0) + u32(0);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text length zero", u32(0)},
      {"text past the end", u32(50) + "abc"},
      {"run cut short", text + run.substr(0, 10)},
      {"font name missing", text + run},
      {"font past the end", text + run + u32(100) + "x"},
      {"run past the text", text + u32(0) + u32(4) + u32(0) + u32(0) + u32(0) + u32(0) + u32(0)},
  };
  for (const auto& c : cases) {
    LetterModel m;
    EXPECT_EQ(readFrom(c.bytes, &m), -1) << c.name;
  }
}

// A model holds one page of letter: a file past the bound is refused
// whatever it holds (here a well-formed model of 100,000 runs), and a
// stream that never ends is read to the bound and one byte, then refused.
TEST_F(LetterModelTest, AModelPastItsBoundIsRefusedAndAnEndlessOneIsReadOnlyToIt) {
  const size_t bound = size_t(kMaxLetterModelFile);
  LetterModel m;
  // The largest model: its text's length word, the text and its zero.
  m.text.assign(bound - 4 - 1, 'a');
  const std::string path = dev("/tmp/largest");
  ASSERT_EQ(writeModelLetterFile(path, m), 0);
  ASSERT_EQ(readBytes(path).size(), bound);
  LetterModel back;
  // Exactly 65536 bytes still load: 4 for the length, 65531 characters and the zero.
  EXPECT_EQ(readFrom(readBytes(path), &back), 0);
  EXPECT_EQ(back.text.size(), bound - 5);
  // One more byte tips it over. The model still holds the text just loaded, so finding it empty
  // proves that a refusal clears it.
  EXPECT_EQ(readFrom(readBytes(path) + u32(0).substr(0, 1), &back), MODEL_TOO_LARGE);
  EXPECT_TRUE(back.text.empty());

  LetterModel runs{"abc", {}};
  // 100,000 runs of 28 bytes come to 2,800,000, far past 65536, while each run alone is valid;
  // only the size can cause the refusal.
  for (int k = 0; k < 100000; ++k) runs.runs.push_back({0, 3, std::nullopt, 1, 2, 3, 4});
  ASSERT_EQ(writeModelLetterFile(path, runs), 0);
  EXPECT_EQ(readFrom(readBytes(path), &back), MODEL_TOO_LARGE);
  EXPECT_TRUE(back.runs.empty());

  // A writer that never stops: what it wrote past the bound is never read.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Writing to a pipe with no reader would otherwise kill the test process; ignored, the signal
  // leaves write returning -1, which ends the writer's loop.
  void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([&] {
    const std::string head = u32(4) + std::string("abc\0", 4);
    const std::string run = u32(0) + u32(3) + u32(0) + u32(0) + u32(0) + u32(0) + u32(0);
    if (write(fds[1], head.data(), head.size()) != ssize_t(head.size())) return;
    for (;;) {
      if (write(fds[1], run.data(), run.size()) <= 0) break;
    }
    close(fds[1]);
  });
  FILE* endless = fdopen(fds[0], "rb");
  ASSERT_NE(endless, nullptr);
  EXPECT_EQ(readModelLetter(endless, &back), MODEL_TOO_LARGE);
  // Must come before join: the writer may be blocked on a full pipe, and only closing the read end
  // makes its write fail.
  fclose(endless);
  writer.join();
  // Restored after join, because the writer can meet the closed pipe until then.
  std::signal(SIGPIPE, previous);
}

TEST_F(LetterModelTest, ModelNamesStayInTheModelsFolder) {
  EXPECT_EQ(modelLetterPath("a/b"), "");
  EXPECT_EQ(modelLetterPath(".."), "");
  EXPECT_EQ(modelLetterPath(""), "");
  EXPECT_EQ(modelLetterPath("report"), dev("/home/letter/report"));
}

TEST(TextHeight, PageHoldsUpTo950Pixels) {
  // Both ends of a line count: 474 - 0 + 1 = 475 and 484 - 10 + 1 = 475. The lines overlap, which
  // shows that heights are added up rather than measured from top to bottom.
  LineExtent lines950[] = {{0, 474}, {10, 484}};  // 475 + 475
  EXPECT_EQ(calculateTextHeight(lines950), 0);
  EXPECT_EQ(text_height, 950);
  LineExtent lines951[] = {{0, 474}, {10, 485}};
  EXPECT_EQ(calculateTextHeight(lines951), -1);
  EXPECT_EQ(text_height, 951);
  // No lines must also reset text_height, which still holds 951 from the call before.
  EXPECT_EQ(calculateTextHeight({}), 0);
  EXPECT_EQ(text_height, 0);
}

}  // namespace
