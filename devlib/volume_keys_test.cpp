/*
 * Checks volumeAfterKey with a step each way from 6, at both ends, where 16 and 0 must hold, and
 * with an unrelated key.
 */
#include "devlib/volume_keys.h"

#include <gtest/gtest.h>

#include "devlib/key_symbols.h"

namespace {

TEST(VolumeKeys, VolumeKeysStayWithinTheirRange) {
  struct Case {
    int volume;
    uint32_t key;
    int want;
  } cases[] = {{6, kKeySoundPlus, 7},  {16, kKeySoundPlus, 16}, {6, kKeySoundMinus, 5},
               {0, kKeySoundMinus, 0}, {6, 0xF00D, 6}};
  for (const Case& k : cases) EXPECT_EQ(volumeAfterKey(k.volume, k.key), k.want) << k.volume << " " << k.key;
}

}  // namespace
