/*
 * Checks the index labels on real widgets: a test fills an entry or a slot, calls the display
 * function, then reads back the label's text and colour and the pane's title. The cursor column
 * test sets the ring's globals and puts them back. The IndexSetTest cases need no widgets; they
 * look at the live entries and the filter that setindices leaves behind.
 */
#include "diag/labels/index_labels.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/display/palette.h"
#include "common/processing/index_names.h"
#include "diag/processing/column_processing.h"
#include "diag/processing/index_set.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

namespace {

// The label is created inside a pane because the caption is written to the label's parent. Both
// directions are switched on in the record, so a test only has to turn off what it checks.
class DopplerIndexLabelsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to be in the environment before PtInit runs.
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
  }
  void SetUp() override {
    // The expected captions, such as "H.R(BPM)", are those of the English list.
    GetListIndex("en");
    pane_ = PtCreateWidget(PtPane, Pt_NO_PARENT, 0, nullptr);
    label_ = PtCreateWidget(PtLabel, pane_, 0, nullptr);
    p_.indiceP = 1;
    p_.indiceN = 1;
  }
  // Destroying the pane destroys its child label too.
  void TearDown() override { PtDestroyWidget(pane_); }
  // Builds a valid, cursor-computable entry by default. Its name number is 1, which is why the
  // captions are compared with row 1 of the name table.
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

TEST_F(DopplerIndexLabelsTest, ValueFormatAndCaptionByUnit) {
  struct Case {
    int unit;
    float value;
    const char* text;
    const char* unitText;
  } cases[] = {{0, 85.4f, " 85", "cm/s"}, {1, 2.34f, "2.3", "kHz"}, {4, 72.0f, " 72", "BPM"},
               {5, 0.876f, "0.88", " "},   {8, 312.6f, "313", "ms"},  {13, 1.234f, "1.23", "Kdsc"}};
  // The unit picks the number format as well as the caption: 85.4 in unit 0 is padded to " 85",
  // 2.34 in unit 1 keeps one decimal, and 312.6 in unit 8 rounds to "313".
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
    // Built anew for each row, since displayIndice may clear the valid flag of the entry it is
    // given.
    StructIndice e = entry(0, 85.0f, 1, c.mark);
    displayIndice(label_, &e, &p_, c.direction, c.cursor);
    // Leading blanks are stripped, so the padded " 85" matches "85".
    EXPECT_EQ(text().substr(text().find_first_not_of(' ')), c.text);
    EXPECT_EQ(static_cast<uint32_t>(PtGetLong(label_, Pt_ARG_COLOR)), c.red ? getColorRed() : 0u);
  }
}

// A label without its pane, or an index without a name, is reported and the
// examination goes on.
TEST_F(DopplerIndexLabelsTest, MissingParentOrEmptyCaptionIsSkipped) {
  // Without a parent there is no pane for the caption, which is what makes the call return -1.
  PtWidget_t* orphan = PtCreateWidget(PtLabel, Pt_NO_PARENT, 0, nullptr);
  StructIndice e = entry(0, 50.0f);
  testing::internal::CaptureStdout();
  EXPECT_EQ(displayIndice(orphan, &e, &p_, 1, 0), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("PtWidgetParent == NULL !!!"), std::string::npos);
  PtDestroyWidget(orphan);

  // Only the first name is an empty string and the others are null pointers, so the entry is set
  // to name 0 to test the empty case.
  static const char* const empty[kNbIndexNames] = {""};
  const char* const* saved = pStr_IndiceShort;
  pStr_IndiceShort = empty;
  e.nameNo = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(displayIndice(label_, &e, &p_, 1, 0), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("error recup label name!!"), std::string::npos);
  // The table pointer is shared with the other tests and has to be restored.
  pStr_IndiceShort = saved;
  // A null label is refused before the entry or any widget is touched.
  EXPECT_EQ(displayIndice(nullptr, &e, &p_, 1, 0), -1);
}

TEST_F(DopplerIndexLabelsTest, CursorColumnStaysInsideTheRing) {
  struct Case {
    // Length 4000 at speed 4 leaves a bound of 800. At speed 8 the bound is -2400, which is raised
    // to 0, or to 300 when the ring's last valid column is 300. In the final row column 100 is
    // below the bound of 10400 but is raised to 2000.
    int length, speed, last, column, expected;
  } cases[] = {
      {12000, 1, 0, -1, 11200},   {12000, 1, 0, 11900, 11200}, {12000, 1, 0, 500, 500},
      {4000, 8, 0, -1, 0},        {4000, 8, 0, 100, 0},        {4000, 8, 300, -1, 300},
      {4000, 4, 0, -1, 800},      {12000, 2, 2000, 100, 2000},
  };
  // Saved because these globals are shared by the whole test program.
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

namespace {

// The stored values of the contralateral vessel: catalogue row of the slot,
// direction flags and cursor mode of its record. The stored slot is not
// changed by showing it.
TEST_F(DopplerIndexLabelsTest, StoredContralateralValues) {
  // The direction and cursor columns cover both rules: a reverse value is hidden by the record's
  // flag or by cursor mode, and NC needs mode 1, the forward direction and a row not marked as
  // computable.
  struct Case {
    uint32_t id;  // catalogue row: 0 H.R (BPM), 1 Vs (cm/s, cursor-computable), 9 RI, 14 SVol (not by cursor)
    int direction, indiceN, cursor;
    const char* text;
    const char* caption;
    bool red;
  } cases[] = {
      {1, 1, 1, 0, " 68", "Vs(cm/s)", false},
      {9, 1, 1, 0, "0.65", "RI( )", false},
      {0, -1, 1, 0, " 71", "H.R(BPM)", false},
      {0, -1, 0, 0, "---", "H.R(BPM)", false},  // reverse envelope off in the record
      {1, -1, 1, 1, "---", "Vs(cm/s)", true},   // cursor mode: no reverse value
      {1, 1, 1, 1, " 68", "Vs(cm/s)", true},
      {14, 1, 1, 1, "NC", "SVol(ml)", true},    // not computable from cursors
      {14, 1, 1, 2, "---", "SVol(ml)", false},  // invalid forward value
  };
  for (const Case& c : cases) {
    // The reverse value comes before the forward one and differs from it, 71 against 68 for row 0,
    // so a mixed-up direction shows in the text. Row 14 alone has an invalid forward value, which
    // mode 2 shows as dashes and mode 1 as NC.
    IndexSlot slot{c.id, 0, 1, c.id == 14 ? 0u : 1u, c.id == 0 ? 71.0f : 0.5f, c.id == 9 ? 0.654f : 68.0f};
    const IndexSlot before = slot;
    p_.indiceN = static_cast<uint8_t>(c.indiceN);
    EXPECT_EQ(displayIndiceImage(label_, &slot, &p_, c.direction, c.cursor), 0) << c.id;
    EXPECT_EQ(text(), c.text) << c.id << " dir " << c.direction << " cursor " << c.cursor;
    EXPECT_EQ(caption(), c.caption) << c.id;
    EXPECT_EQ(PtGetLong(label_, Pt_ARG_COLOR), c.red ? long(getColorRed()) : 0L) << c.id;
    // Compares all the bytes, so a cleared valid flag would be noticed even when the text is
    // right.
    EXPECT_EQ(std::memcmp(&slot, &before, sizeof slot), 0);
  }
}

TEST_F(DopplerIndexLabelsTest, StoredValueWithoutPaneOrRowIsSkipped) {
  IndexSlot slot{1, 0, 1, 1, 0.0f, 68.0f};
  PtWidget_t* orphan = PtCreateWidget(PtLabel, Pt_NO_PARENT, 0, nullptr);
  EXPECT_EQ(displayIndiceImage(orphan, &slot, &p_, 1, 0), -1);
  // The text is written before the pane is looked up, so the value appears even though the call
  // returns -1.
  EXPECT_EQ(std::string(PtGetString(orphan, Pt_ARG_TEXT_STRING)), " 68");
  PtDestroyWidget(orphan);
  slot.id = 25;  // past the catalogue
  EXPECT_EQ(displayIndiceImage(label_, &slot, &p_, 1, 0), -1);
  // An unknown identifier still changes the label, so the value of an earlier index does not stay
  // on screen.
  EXPECT_EQ(text(), "---");
}

// A vessel's six slots give both directions' live entries; an identifier
// past the catalogue keeps the entry's definition; every entry restarts.
TEST(IndexSetTest, SlotsLoadBothDirections) {
  // Sets up the processing before setindices is called on it.
  initColumnProcessing();
  ParamDop p{};
  const uint32_t ids[6] = {1, 3, 12, 9, 10, 0};
  for (int k = 0; k < 6; ++k) p.indice[k].id = ids[k];
  setindices(&p);
  // Puts non-zero values into the entries so that the second setindices has something to clear.
  for (int k = 0; k < 6; ++k) {
    TabIndice()[k].value = 5.0f;
    TabIndice()[k].valid = 1;
    TabIndiceN()[k].filterY1 = 3.0f;
  }
  // Slots 2 and 4 now hold identifiers without a row, yet 12 and 10 are expected below: they are
  // left from the first load.
  p.indice[2].id = 25;
  p.indice[4].id = 0xFFFFFFFF;
  setindices(&p);
  const int expected[6] = {1, 3, 12, 9, 10, 0};
  for (int k = 0; k < 6; ++k) {
    // Both directions have to carry the same definition, so one loop checks the forward and the
    // reverse entry of a slot.
    for (StructIndice* e : {&TabIndice()[k], &TabIndiceN()[k]}) {
      EXPECT_EQ(e->id, expected[k]) << k;
      EXPECT_EQ(e->nameNo, TabIndiceSRC[expected[k]].nameNo) << k;
      EXPECT_EQ(e->value, 0.0f) << k;
      EXPECT_EQ(e->filterY1, 0.0f) << k;
      EXPECT_EQ(e->valid, 0) << k;
    }
  }
}

// The index smoothing choice reaches the processing's filter.
TEST(IndexSetTest, SmoothingChoiceIsApplied) {
  initColumnProcessing();
  ParamDop p{};
  const int saved = num_filter;
  // The two reference filters are built with activateFilter itself, so the test compares
  // coefficients without writing their values down.
  IndexFilter none;
  activateFilter(none, 0);
  IndexFilter five;
  activateFilter(five, 5);
  num_filter = 5;
  setindices(&p);
  EXPECT_EQ(envDiag.filter.f1, five.f1);
  EXPECT_EQ(envDiag.filter.f2, five.f2);
  // Going back to 0 shows that the coefficients are replaced, not left over from choice 5.
  num_filter = 0;
  setindices(&p);
  EXPECT_EQ(envDiag.filter.f1, none.f1);
  num_filter = saved;
}

}  // namespace
