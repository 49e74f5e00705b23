/*
 * Exercises real toolkit widgets without a display: a letter and a model each go from one widget
 * to another, long text overflows a page, and images are written as JPEG. Pictures are checked by
 * decoding them with the external djpeg program and sampling pixels at computed offsets. Widgets
 * are created per test, while the toolkit is started once for the suite.
 */
#include "common/archive/letter_widget.h"

#include <cstring>
#include <string>

#include "common/archive/image_jpeg.h"
#include "common/archive/letter.h"
#include "common/archive/text_height.h"
#include "common/archive/widget_picture.h"
#include "common/tests/temp_root.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/photon.h"

namespace {

class LetterWidgetTest : public TempRootTest {
 protected:
  static void SetUpTestSuite() {
    // Set before PtInit so that the variable is already there when the toolkit starts.
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
  }
  void TearDown() override {
    freeLetter();
    TempRootTest::TearDown();
  }
  static PtWidget_t* multiText(const char* text) {
    PtWidget_t* w = PtCreateWidget(PtMultiText, Pt_NO_PARENT, 0, nullptr);
    PtSetResource(w, Pt_ARG_TEXT_STRING, text, 0);
    return w;
  }
  static void setFont(PtWidget_t* w, int start, int end, const char* font, PgColor_t color) {
    PtMultiTextAttributes_t a{const_cast<char*>(font), color, Pg_TRANSPARENT, 0, 0};
    PtMultiTextModifyAttributes(w, start, end, &a, Pt_MT_ALL);
  }
  struct Run {
    int start, end;
    std::string font;
    PgColor_t color;
  };
  // Reads the runs straight from the widget instead of through the code under test, so a fault in
  // widgetRuns cannot hide itself.
  static std::vector<Run> runsOf(PtWidget_t* w) {
    std::vector<Run> out;
    int n = int(std::strlen(PtGetString(w, Pt_ARG_TEXT_STRING)));
    for (int at = 0; at < n;) {
      PtMultiTextAttributes_t a{};
      int s = 0, e = 0;
      PtMultiTextGetAttributes(w, at, &a, &s, &e);
      out.push_back({s, e, a.font, a.text_color});
      // Guards against a run that does not advance, which would loop for ever.
      if (e <= at) break;
      at = e;
    }
    return out;
  }
};

TEST_F(LetterWidgetTest, LetterGoesFromWidgetToMemoryAndBack) {
  PtWidget_t* w = multiText("Dear colleague, results below.");
  setFont(w, 0, 4, "helv14", 0xFF0000);
  // The text has 30 characters, so 0-4 and 4-30 cover it whole and exactly two runs are expected.
  setFont(w, 4, 30, "times12", 0x000000);
  saveLetter(w);
  ASSERT_NE(text_letter, nullptr);
  EXPECT_STREQ(text_letter, "Dear colleague, results below.");
  ASSERT_NE(first_seg, nullptr);
  EXPECT_EQ(first_seg->end, 4);
  EXPECT_STREQ(first_seg->attrs.font, "helv14");
  ASSERT_NE(first_seg->next, nullptr);
  EXPECT_EQ(first_seg->next->start, 4);
  EXPECT_EQ(first_seg->next->end, 30);
  EXPECT_EQ(first_seg->next->next, nullptr);

  // A second, empty widget shows that text and fonts came from memory and not from the first one.
  PtWidget_t* other = multiText("");
  loadLetter(other);
  EXPECT_STREQ(PtGetString(other, Pt_ARG_TEXT_STRING), "Dear colleague, results below.");
  auto runs = runsOf(other);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].font, "helv14");
  EXPECT_EQ(runs[0].color, 0xFF0000u);
  EXPECT_EQ(runs[1].font, "times12");
  PtDestroyWidget(w);
  PtDestroyWidget(other);
}

TEST_F(LetterWidgetTest, ModelFileCarriesTextAndRuns) {
  PtWidget_t* w = multiText("Normal study.");
  setFont(w, 0, 6, "helv12b", 0x0000FF);
  std::string path = dev("/tmp/model");
  FILE* f = fopen(path.c_str(), "w+b");
  ASSERT_EQ(saveModelLetter(f, w), 0);
  // The stream must be repositioned between writing and reading, and the model is read from the
  // current position.
  rewind(f);
  PtWidget_t* other = multiText("old text");
  ASSERT_EQ(loadModelLetter(f, other), 0);
  fclose(f);
  EXPECT_STREQ(PtGetString(other, Pt_ARG_TEXT_STRING), "Normal study.");
  auto runs = runsOf(other);
  // Only six of the thirteen characters were styled, so the rest may form further runs; just the
  // first is checked.
  ASSERT_GE(runs.size(), 1u);
  EXPECT_EQ(runs[0].end, 6);
  EXPECT_EQ(runs[0].font, "helv12b");
  EXPECT_EQ(runs[0].color, 0x0000FFu);
  PtDestroyWidget(w);
  PtDestroyWidget(other);
}

TEST_F(LetterWidgetTest, ShortTextFitsAPageAndLongTextDoesNot) {
  PtWidget_t* w = multiText("One line.");
  EXPECT_EQ(calculateTextHeight(w), 0);
  EXPECT_GT(text_height, 0);
  std::string many;
  // Eighty lines pass the 950-pixel page once a line is 12 pixels high: 80 x 12 = 960.
  for (int i = 0; i < 80; ++i) many += "line\n";
  PtSetResource(w, Pt_ARG_TEXT_STRING, many.c_str(), 0);
  EXPECT_EQ(calculateTextHeight(w), -1);
  EXPECT_GE(text_height, 951);
  PtDestroyWidget(w);
}

TEST_F(LetterWidgetTest, ImageOfTheWidgetLayerBecomesAJpeg) {
  PhImage_t* img = PhCreateImage(nullptr, 40, 20, Pg_IMAGE_DIRECT_8888, nullptr, 0, 0);
  // Each row is found through bpl, the bytes per line, since a row may be longer than its pixels.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) reinterpret_cast<uint32_t*>(img->image + y * img->bpl)[x] = x < 20 ? 0xFF0000 : 0x0000FF;
  std::string jpg = dev("/tmp/img.jpg");
  FILE* f = fopen(jpg.c_str(), "wb");
  ASSERT_EQ(writeJPEG(f, img, 85), 0);
  fclose(f);
  int status = -1;
  std::string ppm = run("djpeg -pnm '" + jpg + "' 2>/dev/null", &status);
  EXPECT_EQ(status, 0);
  // The binary PPM header gives width, height and the largest sample value; three bytes per pixel
  // follow it.
  EXPECT_EQ(ppm.rfind("P6\n40 20\n255\n", 0), 0u);
  // Left half red, right half blue.
  size_t head = std::string("P6\n40 20\n255\n").size();
  ASSERT_GE(ppm.size(), head + 40 * 20 * 3);
  // Row 10, column 5, in the red half: (10 * 40 + 5) * 3 = 1215 bytes past the header. Column 35
  // below lies in the blue half.
  const unsigned char* px = reinterpret_cast<const unsigned char*>(ppm.data() + head + (10 * 40 + 5) * 3);
  // JPEG is lossy, so colours are compared with loose limits instead of exact values.
  EXPECT_GT(px[0], 200);
  EXPECT_LT(px[2], 60);
  px = reinterpret_cast<const unsigned char*>(ppm.data() + head + (10 * 40 + 35) * 3);
  EXPECT_LT(px[0], 60);
  EXPECT_GT(px[2], 200);
  PhReleaseImage(img);
  free(img);
  // An image with no pixels is refused.
  PhImage_t empty{};
  f = fopen(jpg.c_str(), "wb");
  EXPECT_EQ(writeJPEG(f, &empty, 85), -1);
  fclose(f);
}

TEST_F(LetterWidgetTest, PageWidgetGoesThroughThePrintFileIntoAPageSection) {
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  // A position and a size: the decoded picture further down must measure the same 120 by 80.
  PhArea_t area{{0, 0}, {120, 80}};
  PtSetResource(win, Pt_ARG_AREA, &area, 0);
  PtSetResource(win, Pt_ARG_FILL_COLOR, 0x00FF00, 0);
  PtRealizeWidget(win);
  std::string path = dev("/tmp/page.sections");
  FILE* f = fopen(path.c_str(), "w+b");
  ASSERT_EQ(writeImgJpegPrev(f, 2, win, IMAGE_TYPE_REVIEW, 1, nullptr), 0);
  fclose(f);
  std::string bytes = readBytes(path);
  ASSERT_GT(bytes.size(), 20u);
  // The section starts with 20 bytes before the JPEG data, with the page number at offset 12 and
  // the type at 14. memcpy reads them without any demand on alignment.
  uint16_t num = 0, type = 0;
  std::memcpy(&num, bytes.data() + 12, 2);
  std::memcpy(&type, bytes.data() + 14, 2);
  EXPECT_EQ(num, 2);
  EXPECT_EQ(type, IMAGE_TYPE_REVIEW);
  std::string jpg = dev("/tmp/page.jpg");
  writeBytes(jpg, bytes.substr(20));
  int status = -1;
  std::string ppm = run("djpeg -pnm '" + jpg + "' 2>/dev/null", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ppm.rfind("P6\n120 80\n", 0), 0u) << ppm.substr(0, 20);
  size_t head = std::string("P6\n120 80\n255\n").size();
  ASSERT_GE(ppm.size(), head + 120 * 80 * 3);
  // The middle pixel, row 40 and column 60: (40 * 120 + 60) * 3 = 14580 bytes in. The window was
  // filled with green, so red must be low and green high.
  const unsigned char* px = reinterpret_cast<const unsigned char*>(ppm.data() + head + (40 * 120 + 60) * 3);
  EXPECT_LT(px[0], 60);
  EXPECT_GT(px[1], 200);
  PtDestroyWidget(win);
}

}  // namespace
