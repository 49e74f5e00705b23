/*
 * Checks the name lists, the two cycles and the byte limit of a name. The fixture loads the global
 * VesselList_tab with distinct names in each group, so a wrong group or order shows up in the
 * result. The name-limit test uses no vessel list and therefore runs without the fixture.
 */
#include "common/vessels/vessel_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/records/name_field.h"
#include "common/records/vessel_list.h"

namespace {

void setGroup(int g, std::vector<const char*> names) {
  VesselList_tab[g].count = int(names.size());
  // Fresh elements start zeroed, so copying at most kVesselNameSize - 1 bytes leaves a terminator.
  VesselList_tab[g].vessels.assign(names.size(), {});
  for (size_t i = 0; i < names.size(); ++i) std::strncpy(VesselList_tab[g].vessels[i].data(), names[i], kVesselNameSize - 1);
}

class VesselEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& t : VesselList_tab) t = VesselTerritory{};
    setGroup(0, {"MCA", "ACA"});
    setGroup(1, {"CCA"});
    setGroup(2, {"Brachial"});
    setGroup(3, {"Femoral"});
    setGroup(4, {"Cephalic"});
    setGroup(5, {"Saphenous"});
    setGroup(6, {"Umbilical"});
    setGroup(7, {"Uterine"});
  }
  // The table is global, so it is emptied again to keep these names out of other tests.
  void TearDown() override {
    for (auto& t : VesselList_tab) t = VesselTerritory{};
  }
};

TEST_F(VesselEditor, TerritoryListsAndTheirOrder) {
  struct Case {
    uint16_t set;
    std::vector<std::string> names;
  } cases[] = {
      {kTranscranial, {"MCA", "ACA", "-"}},
      {kUpperVenous, {"Cephalic", "-"}},
      {kLowerVenous, {"Saphenous", "-"}},
      {kTranscranial | kLowerArterial | kCervical, {"Femoral", "CCA", "MCA", "ACA", "-"}},
      {0xFF, {"Femoral", "Saphenous", "Brachial", "Cephalic", "CCA", "MCA", "ACA", "Umbilical", "Uterine", "-"}},
      {0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(vesselNamesFor(c.set, "-"), c.names) << c.set;
}

TEST_F(VesselEditor, TerritoryAndSideCycles) {
  uint16_t t = kTranscranial;
  // Groups are recorded rather than bits, so one comparison checks both nextTerritory and
  // territoryGroup.
  std::vector<int> groups;
  for (int i = 0; i < 8; ++i) {
    t = nextTerritory(t);
    groups.push_back(territoryGroup(t));
  }
  // Cervical, upper arterial, upper venous, lower arterial, lower venous,
  // fetal, genital, and from genital back to transcranial.
  EXPECT_EQ(groups, (std::vector<int>{1, 2, 4, 3, 5, 6, 7, 0}));
  EXPECT_EQ(nextTerritory(0), kTranscranial);
  EXPECT_EQ(nextSide(1), 2);
  EXPECT_EQ(nextSide(2), 3);
  EXPECT_EQ(nextSide(3), 1);
  EXPECT_EQ(nextSide(0), 1);
}

TEST(VesselNameLimit, FortyEightBytesWhateverTheCharacters) {
  const std::string ascii48(48, 'a');
  EXPECT_TRUE(nameEditFits(std::string(47, 'a'), 47, 47, "a"));
  EXPECT_FALSE(nameEditFits(ascii48, 48, 48, "a"));
  std::string accented24;
  for (int i = 0; i < 24; ++i) accented24 += "\xC3\xA9";
  EXPECT_FALSE(nameEditFits(accented24, 24, 24, "a"));
  // The 24 accented characters take 48 bytes; replacing the last one with "a" gives 46 + 1 = 47,
  // which fits.
  EXPECT_TRUE(nameEditFits(accented24, 23, 24, "a"));
  // Stored whole when ASCII, cut on a character boundary and zero-filled otherwise.
  char field[50];
  // The filler is non-zero, so the strings compare equal only if copyNameField writes the
  // terminator itself.
  std::memset(field, 'x', sizeof field);
  copyNameField(field, 49, ascii48);
  EXPECT_EQ(std::string(field), ascii48);
  // 25 characters need 50 bytes; a 49-byte field keeps 24 of them, 48 bytes, plus the zero.
  copyNameField(field, 49, accented24 + "\xC3\xA9");
  EXPECT_EQ(std::string(field), accented24);
}

}  // namespace
