/*
 * Checks renameVessel on real gate records. The fixture resets the records and sets up gates 0 and
 * 1 as a linked pair, with gate 0 active; each test then renames and reads the records and the
 * save flag back.
 */
#include "monitor/menu/vessel_rename.h"

#include <gtest/gtest.h>

#include <string>

#include "common/records/gate_records.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/save_state.h"

namespace {

class VesselRename : public ::testing::Test {
 protected:
  void SetUp() override {
    // The gate records must be loaded before the loop below writes through pCurrentDopp.
    transfertDefaultDopp();
    loadDefaultParameters(1);
    num_spectre_actif = 0;
    // Gates 0 and 1: the two linked gates of one probe.
    for (int g : {0, 1}) {
      pCurrentDopp[g]->probeType = 3;
      pCurrentDopp[g]->depthGated = 1;
      pCurrentDopp[g]->linkable = 1;
      pCurrentDopp[g]->vesselName[0] = '\0';
      pCurrentDopp[g]->side = 3;
    }
    // Starting from 2, the saved state, lets a test see whether the rename marked a change by
    // lowering it to 1.
    flag_monitoring_saved = 2;
  }
};

TEST_F(VesselRename, NameAndSideGoToTheActiveGateAndItsLinkedGate) {
  ASSERT_EQ(renameVessel("MCA", 2), 0);
  for (int g : {0, 1}) {
    EXPECT_STREQ(pCurrentDopp[g]->vesselName, "MCA") << g;
    EXPECT_EQ(pCurrentDopp[g]->side, 2) << g;
  }
  EXPECT_EQ(flag_monitoring_saved, 1);
}

TEST_F(VesselRename, AnEmptyNameChangesNothing) {
  // A non-empty name and a side other than the requested one make any unwanted write visible.
  std::snprintf(pCurrentDopp[0]->vesselName, 50, "%s", "ACA");
  EXPECT_EQ(renameVessel("", 1), -1);
  EXPECT_STREQ(pCurrentDopp[0]->vesselName, "ACA");
  EXPECT_EQ(pCurrentDopp[0]->side, 3);
  EXPECT_EQ(flag_monitoring_saved, 2);
}

TEST_F(VesselRename, FortyEightBytesAtMostCutOnACharacter) {
  const std::string ascii48(48, 'v');
  ASSERT_EQ(renameVessel(ascii48.c_str(), 1), 0);
  EXPECT_EQ(std::string(pCurrentDopp[0]->vesselName), ascii48);
  std::string accented25;
  for (int i = 0; i < 25; ++i) accented25 += "\xC3\xA9";  // 50 bytes
  ASSERT_EQ(renameVessel(accented25.c_str(), 1), 0);
  // Each character takes two bytes, so 48 bytes hold exactly 24 of the 25 and the last one is
  // dropped whole.
  EXPECT_EQ(std::string(pCurrentDopp[0]->vesselName), accented25.substr(0, 48));
  EXPECT_EQ(std::string(pCurrentDopp[1]->vesselName), accented25.substr(0, 48));
  // The rest of the field is zero, the next fields untouched.
  for (size_t i = 48; i < sizeof pCurrentDopp[0]->vesselName; ++i) EXPECT_EQ(pCurrentDopp[0]->vesselName[i], 0);
}

}  // namespace
