/*
 * Checks the text, font and colour of recap cells with tables of cases run against the real index
 * catalogue. Rows with a needed property are searched for by unit class or mark and not named by
 * number, so a reordered catalogue does not break the tests. Where a text depends on the row
 * found, the expected one is printed with that row's own format.
 */
#include "diag/pages/recap_cells.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/processing/index_catalogue.h"
#include "common/processing/index_names.h"

namespace {

// The first catalogue rows of a unit class, and one that differs.
int rowOfClass(int unit_class, int skip = 0) {
  // skip passes over that many matches first, so 1 returns the second row of the class. It counts
  // down only on a match, because && stops at a row of another class.
  for (int r = 0; r < kNbIndices; ++r)
    if (TabIndiceSRC[r].unitNo == unit_class && skip-- == 0) return r;
  return -1;
}

TEST(RecapCells, UnitLabels) {
  EXPECT_EQ(recapUnitLabel(0), "(cm/s)");
  EXPECT_EQ(recapUnitLabel(1), "(kHz)");
  EXPECT_EQ(recapUnitLabel(2), "");  // "( )"
  EXPECT_EQ(recapUnitLabel(5), "");
  EXPECT_EQ(recapUnitLabel(14), "");
  // A negative class must be turned away before it reaches the unit table.
  EXPECT_EQ(recapUnitLabel(-1), "");
}

TEST(RecapCells, CellByFlagsDirectionValidityIdentifierAndRedRule) {
  const int velocity = rowOfClass(0);
  // This needs a class without a direction sign; class 5 is used when the catalogue has no row of
  // class 2.
  const int ratio = rowOfClass(2) >= 0 ? rowOfClass(2) : rowOfClass(5);
  ASSERT_GE(velocity, 0);
  ASSERT_GE(ratio, 0);
  // Any id other than the velocity's will do to make the header differ.
  const int other = velocity == 0 ? 1 : 0;
  struct Case {
    int fwd, rev, dir, red, id, header, vp, vn;
    const char* text;
    const char* font;
    bool is_red;
  } cases[] = {
      {1, 0, 0, 0, velocity, velocity, 1, 1, " 60", "arial12", false},
      {1, 0, 1, 0, velocity, velocity, 1, 1, "-60", "arial12", false},     // direction 1: forward negated
      {0, 1, 0, 0, velocity, velocity, 1, 1, "-20", "arial12", false},     // direction 0: reverse negated
      {0, 1, 1, 0, velocity, velocity, 1, 1, " 20", "arial12", false},
      {1, 1, 0, 0, velocity, velocity, 1, 1, " 60/-20", "arial09", false},
      {1, 1, 0, 0, velocity, velocity, 0, 1, "---/-20", "arial09", false}, // forward not valid
      {1, 0, 0, 0, velocity, other, 1, 1, "NC", "arial12", false},          // not the header's index
      {0, 0, 0, 0, velocity, velocity, 1, 1, "---", "arial12", false},
      {1, 0, 1, 0, ratio, ratio, 1, 1, "ratio", "arial12", false},           // no sign outside velocities
      {1, 1, 1, 1, velocity, velocity, 1, 1, nullptr, "arial12", true},      // red rule
  };
  for (const Case& c : cases) {
    ParamDop p{};
    p.indiceP = static_cast<uint8_t>(c.fwd);
    p.indiceN = static_cast<uint8_t>(c.rev);
    p.signe = static_cast<uint8_t>(c.dir);
    p.mode_curseur = static_cast<uint8_t>(c.red);
    IndexSlot s{};
    s.id = static_cast<uint32_t>(c.id);
    s.valid_p = static_cast<uint32_t>(c.vp);
    s.valid_n = static_cast<uint32_t>(c.vn);
    // Both stored values are positive, so a minus in an expected text can come only from the
    // direction code.
    s.value_p = 60.0f;
    s.value_n = 20.0f;
    const RecapCell cell = recapCell(p, s, static_cast<uint32_t>(c.header));
    // A null text marks the cursor case, whose result depends on the row's mark. Direction 1 turns
    // 60 into -60, and no reverse part appears although both flags are set.
    std::string expected =
        c.text ? c.text : (TabIndiceSRC[velocity].mark != 0 ? std::string("-60") : std::string("NC"));
    // The word is swapped for 60 in the ratio row's own format; direction 1 must not add a minus
    // there.
    if (expected == "ratio") {
      char text[16];
      std::snprintf(text, sizeof text, list_prec2[TabIndiceSRC[ratio].unitNo], 60.0);
      expected = text;
    }
    EXPECT_EQ(cell.text, expected) << c.fwd << c.rev << c.dir << c.red << " id " << c.id;
    EXPECT_EQ(cell.font, c.font);
    EXPECT_EQ(cell.red, c.is_red);
  }
}

// Cursor measurements: the cell shows what the vessel's pane shows, "NC"
// for an index the cursors do not give and "---" for one they gave no value
// (heart rate, mean velocity), whatever stale value the slot holds.
TEST(RecapCells, CursorCellsShowWhatThePaneShows) {
  // One row of each kind is looked for; the asserts below stop the test if the catalogue lacks
  // either.
  int given = -1, not_given = -1;
  for (int r = 0; r < kNbIndices; ++r) {
    if (TabIndiceSRC[r].mark != 0 && given < 0) given = r;
    if (TabIndiceSRC[r].mark == 0 && not_given < 0) not_given = r;
  }
  ASSERT_GE(given, 0);
  ASSERT_GE(not_given, 0);
  // An index without a mark reads "NC" whether valid or not, because the mark is tested before the
  // validity.
  struct Case {
    int id;
    uint32_t valid;
    const char* text;  // nullptr: the value
  } cases[] = {{given, 1, nullptr}, {given, 0, "---"}, {not_given, 1, "NC"}, {not_given, 0, "NC"}};
  for (const Case& c : cases) {
    ParamDop p{};
    p.indiceP = 1;
    p.mode_curseur = 1;
    IndexSlot s{};
    s.id = static_cast<uint32_t>(c.id);
    s.valid_p = c.valid;
    s.value_p = 20.0f;
    // The header id is the slot's own, so an "NC" here can come only from the missing mark.
    const RecapCell cell = recapCell(p, s, s.id);
    char value[16];
    const int unit = TabIndiceSRC[c.id].unitNo;
    // Repeats the cell's rule for the format: one decimal when the row's unit number is outside
    // the unit tables.
    std::snprintf(value, sizeof value, unit >= 0 && unit < kNbIndexUnits ? list_prec2[unit] : "%1.1f", 20.0);
    EXPECT_EQ(cell.text, c.text ? c.text : value) << "index " << c.id << " valid " << c.valid;
    EXPECT_TRUE(cell.red);
  }
}

}  // namespace
