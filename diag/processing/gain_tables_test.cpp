/*
 * Checks that the program-wide transfer tables follow the vessel last given.
 */
#include "diag/processing/gain_tables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/display/modem_image.h"
#include "common/display/transfer_tables.h"

namespace {

// A stored vessel read after one of another gain gets its own tables.
TEST(ModeMParams, StoredVesselGetsItsOwnGainTables) {
  ParamDop high{}, low{};
  high.gain = 28;
  low.gain = 4;
  // Thresholds are equal in both records, so a difference between the tables can come from the
  // gains alone.
  high.spectre.threshold = low.spectre.threshold = 5;
  high.spectre.modeMGain[0] = 28;
  low.spectre.modeMGain[0] = 4;
  high.spectre.modeMThreshold = low.spectre.modeMThreshold = 20;

  setGainTablesForVessel(&low);
  // The next call overwrites the shared tables, so the low-gain ones are copied first.
  uint8_t spectrumLow[256], modeMLow[128];
  std::memcpy(spectrumLow, tableaffine, 256);
  std::memcpy(modeMLow, tableaffineModeM, 128);
  setGainTablesForVessel(&high);
  EXPECT_NE(std::memcmp(spectrumLow, tableaffine, 256), 0);
  EXPECT_NE(std::memcmp(modeMLow, tableaffineModeM, 128), 0);
  // Returning to the low gain must give the same bytes, with nothing left from the high one.
  setGainTablesForVessel(&low);
  EXPECT_EQ(std::memcmp(spectrumLow, tableaffine, 256), 0);
  EXPECT_EQ(std::memcmp(modeMLow, tableaffineModeM, 128), 0);
}

}  // namespace
