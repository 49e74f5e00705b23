/*
 * Checks that the settings bytes of a raw column land in the right record fields, and that the
 * gain tables follow the vessel they are set for. Both tests work on global state: the first puts
 * CurrentParamSpectre back, the second leaves the tables set for the low-gain vessel.
 */
#include "diag/modem/modem_params.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/display/modem_image.h"
#include "common/display/transfer_tables.h"
#include "diag/state/diag_globals.h"

namespace {

TEST(ModeMParams, ColumnSettingsComeBackIntoTheRecord) {
  uint8_t column[64] = {};
  const uint8_t settings[7] = {1, 30, 9, 44, 44, 12, 5};
  // The settings bytes start at offset 32 of the column; 30 and 9 come back as value and gain, 12
  // and 5 as gate and power code.
  std::memcpy(column + 32, settings, 7);
  ParamDop p{};
  const ParamSpectre saved = CurrentParamSpectre;
  EXPECT_EQ(recupParamModeM(column, &p), 1);
  EXPECT_EQ(CurrentParamSpectre.modeMValue[0], 30);
  EXPECT_EQ(CurrentParamSpectre.modeMGain[0], 9);
  EXPECT_EQ(p.depth, 44);
  EXPECT_EQ(p.gate, 12);
  EXPECT_EQ(p.powerconsigne, 5);
  EXPECT_EQ(recupParamModeM(nullptr, &p), -1);
  CurrentParamSpectre = saved;
}

// A stored vessel read after one of another gain gets its own tables.
TEST(ModeMParams, StoredVesselGetsItsOwnGainTables) {
  ParamDop high{}, low{};
  high.gain = 28;
  low.gain = 4;
  high.spectre.threshold = low.spectre.threshold = 5;
  high.spectre.modeMGain[0] = 28;
  low.spectre.modeMGain[0] = 4;
  high.spectre.modeMThreshold = low.spectre.modeMThreshold = 20;

  setGainTablesForVessel(&low);
  uint8_t spectrumLow[256], modeMLow[128];
  std::memcpy(spectrumLow, tableaffine, 256);
  std::memcpy(modeMLow, tableaffineModeM, 128);
  setGainTablesForVessel(&high);
  EXPECT_NE(std::memcmp(spectrumLow, tableaffine, 256), 0);
  EXPECT_NE(std::memcmp(modeMLow, tableaffineModeM, 128), 0);
  // Going back to the low gain must give the same bytes again, so nothing of the high-gain tables
  // may linger.
  setGainTablesForVessel(&low);
  EXPECT_EQ(std::memcmp(spectrumLow, tableaffine, 256), 0);
  EXPECT_EQ(std::memcmp(modeMLow, tableaffineModeM, 128), 0);
}

}  // namespace
