/*
 * Checks how a Doppler index is shown and how the cursor column is bounded. The display tests
 * build a label inside a pane, pass an index entry to displayIndice, then read the value and
 * colour from the label and the name with its unit from the pane's title. The cursor test sets the
 * globals that boundCursorColumn reads and puts them back afterwards.
 */
#include "diag/doppler/index_labels.h"

#include <string>

#include <gtest/gtest.h>

#include "common/display/palette.h"
#include "common/processing/index_names.h"
#include "diag/diag_globals.h"
#include "diag/diag_rings.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

namespace {

class DopplerIndexLabelsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before PtInit so that it is already in the environment when the toolkit starts.
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
  }
  void SetUp() override {
    GetListIndex("en");
    pane_ = PtCreateWidget(PtPane, Pt_NO_PARENT, 0, nullptr);
    label_ = PtCreateWidget(PtLabel, pane_, 0, nullptr);
    // Both directions start switched on; a test that needs the reverse one hidden clears indiceN
    // itself.
    p_.indiceP = 1;
    p_.indiceN = 1;
  }
  // The label is a child of the pane and is destroyed with it.
  void TearDown() override { PtDestroyWidget(pane_); }
  // By default the entry is valid and computable from cursors, so a test states only what it
  // varies.
  StructIndice entry(int unit, float value, int valid = 1, int mark = 1) {
    StructIndice e{};
    e.nameNo = 1;
    e.unitNo = static_cast<int8_t>(unit);
    e.value = value;
    e.valid = static_cast<uint8_t>(valid);
    e.mark = static_cast<uint8_t>(mark);
    return e;
  }
  std::string text() const { return PtGetString(label_, Pt_ARG_TEXT_STRING); }
  std::string caption() const { return PtGetString(pane_, Pt_ARG_TITLE); }
  PtWidget_t* pane_ = nullptr;
  PtWidget_t* label_ = nullptr;
  ParamDop p_{};
};

// The unit decides the number of decimals: 85.4 cm/s shows none, 2.34 kHz one and 0.876 two.
// Values are rounded, 312.6 to 313, and whole numbers are padded to three characters, as in " 85".
TEST_F(DopplerIndexLabelsTest, ValueFormatAndCaptionByUnit) {
  struct Case {
    int unit;
    float value;
    const char* text;
    const char* unitText;
  } cases[] = {{0, 85.4f, " 85", "cm/s"}, {1, 2.34f, "2.3", "kHz"}, {4, 72.0f, " 72", "BPM"},
               {5, 0.876f, "0.88", " "},   {8, 312.6f, "313", "ms"},  {13, 1.234f, "1.23", "Kdsc"}};
  for (const Case& c : cases) {
    StructIndice e = entry(c.unit, c.value);
    EXPECT_EQ(displayIndice(label_, &e, &p_, 1, 0), 0);
    EXPECT_EQ(text(), c.text) << c.unit;
    EXPECT_EQ(caption(), std::string(pStr_IndiceShort[1]) + " (" + c.unitText + ")");
    EXPECT_EQ(PtGetLong(label_, Pt_ARG_COLOR), 0);
  }
}

TEST_F(DopplerIndexLabelsTest, HiddenDirectionAndCursorMode) {
  struct Case {
    int indiceN, direction, cursor, mark;
    const char* text;
    bool red;
  } cases[] = {
      {0, -1, 0, 1, "-----", false},  // reverse direction switched off
      {1, -1, 0, 1, "85", false},     // shown
      {1, -1, 1, 1, "-----", true},   // cursor mode: no reverse index
      {1, 1, 1, 0, "NC", true},       // not computable from cursors
      {1, 1, 1, 1, "85", true},
  };
  for (const Case& c : cases) {
    p_.indiceN = static_cast<uint8_t>(c.indiceN);
    StructIndice e = entry(0, 85.0f, 1, c.mark);
    displayIndice(label_, &e, &p_, c.direction, c.cursor);
    // Removes the padding so that " 85" compares equal to "85". Every expected text has a visible
    // character, so the search finds a position.
    EXPECT_EQ(text().substr(text().find_first_not_of(' ')), c.text);
    EXPECT_EQ(static_cast<uint32_t>(PtGetLong(label_, Pt_ARG_COLOR)), c.red ? getColorRed() : 0u);
  }
}

// A label without its pane, or an index without a name, is reported and the
// examination goes on.
TEST_F(DopplerIndexLabelsTest, MissingParentOrEmptyCaptionIsSkipped) {
  PtWidget_t* orphan = PtCreateWidget(PtLabel, Pt_NO_PARENT, 0, nullptr);
  StructIndice e = entry(0, 50.0f);
  testing::internal::CaptureStdout();
  EXPECT_EQ(displayIndice(orphan, &e, &p_, 1, 0), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("PtWidgetParent == NULL !!!"), std::string::npos);
  PtDestroyWidget(orphan);

  // Static, because a global pointer refers to it during the check.
  static const char* const empty[kNbIndexNames] = {""};
  const char* const* saved = pStr_IndiceShort;
  pStr_IndiceShort = empty;
  e.nameNo = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(displayIndice(label_, &e, &p_, 1, 0), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("error recup label name!!"), std::string::npos);
  // The shared table is put back before the last check. The checks above are EXPECT, which do not
  // leave the function on failure, so this line is still reached.
  pStr_IndiceShort = saved;
  EXPECT_EQ(displayIndice(nullptr, &e, &p_, 1, 0), -1);
}

// The expected limit is length - 800 * speed, never below 0: 12000 at speed 1 gives 11200, 4000 at
// speed 4 gives 800, and 4000 at speed 8 would be -2400 and gives 0. Column -1 asks for that
// limit. num_last_colonne is the lower bound and wins over it, as 300 does in the sixth case.
TEST_F(DopplerIndexLabelsTest, CursorColumnStaysInsideTheRing) {
  struct Case {
    int length, speed, last, column, expected;
  } cases[] = {
      {12000, 1, 0, -1, 11200},   {12000, 1, 0, 11900, 11200}, {12000, 1, 0, 500, 500},
      {4000, 8, 0, -1, 0},        {4000, 8, 0, 100, 0},        {4000, 8, 300, -1, 300},
      {4000, 4, 0, -1, 800},      {12000, 2, 2000, 100, 2000},
  };
  // These globals outlive the test, so their values are saved here and restored after the loop for
  // the tests that follow.
  const int savedLength = buff_spectre_length, savedSpeed = speedDopp, savedLast = num_last_colonne;
  for (const Case& c : cases) {
    buff_spectre_length = c.length;
    speedDopp = c.speed;
    num_last_colonne = c.last;
    EXPECT_EQ(boundCursorColumn(c.column), c.expected) << c.length << "/" << c.speed << "/" << c.column;
  }
  buff_spectre_length = savedLength;
  speedDopp = savedSpeed;
  num_last_colonne = savedLast;
}

}  // namespace
