// Names that reach fixed record fields are cut on whole characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"

namespace {

std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(NameCopies, VesselNameStoredOnWholeCharacters) {
  // The name fills 48 bytes without a zero among them. The stored copy keeps at most 47, and byte
  // 47 is the second half of the last character, so the cut backs up to 46, which is 23
  // characters.
  DoppGate d{};
  // 24 characters of 2 bytes: 48 bytes, one more than the field keeps.
  std::memcpy(d.vesselName, times("\xC3\xA9", 24).c_str(), 48);
  StructSondeArchive s{};
  fillStructSondeArchive(&s, &d);
  EXPECT_EQ(std::string(s.vesselName), times("\xC3\xA9", 23));
  EXPECT_EQ(s.vesselName[46], 0);
  DoppGate back{};
  // The filler shows that converting back replaces the whole field, tail included.
  std::memset(back.vesselName, 'x', sizeof back.vesselName);
  s.probeCode = 2;
  fillStructSondeProg(&back, &s);
  EXPECT_EQ(std::string(back.vesselName), times("\xC3\xA9", 23));
  for (size_t i = 46; i < sizeof back.vesselName; ++i) EXPECT_EQ(back.vesselName[i], 0) << i;
}

TEST(NameCopies, ConfigurationNameOnWholeCharacters) {
  // The leading letter makes the three-byte characters start at 1, 4, 7 and so on, so
  // whole-character cuts lie at 1 plus a multiple of 3, such as 49.
  const std::string name = "a" + times("\xE2\x82\xAC", 20);  // 61 bytes
  selectConfigChoice(false, 1, 3, name.c_str());
  EXPECT_EQ(std::string(name_config), "a" + times("\xE2\x82\xAC", 16));  // 49 bytes
  selectConfigChoice(false, 1, 1, "Carotid surgery");
  EXPECT_STREQ(name_config, "Carotid surgery");
}

}  // namespace
