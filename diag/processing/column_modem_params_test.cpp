/*
 * Checks the byte order of the stored M-mode settings and the answer to a null column.
 */
#include "diag/processing/column_modem_params.h"

#include <gtest/gtest.h>

#include <cstring>

#include "diag/state/diag_globals.h"

namespace {

TEST(ModeMParams, ColumnSettingsComeBackIntoTheRecord) {
  uint8_t column[64] = {};
  // Depth 44 fills two bytes, so gate 12 comes back only if the second is skipped.
  const uint8_t settings[7] = {1, 30, 9, 44, 44, 12, 5};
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
  // CurrentParamSpectre is program-wide, so later tests need it restored.
  CurrentParamSpectre = saved;
}

}  // namespace
