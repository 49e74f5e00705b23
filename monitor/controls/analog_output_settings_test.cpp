/*
 * Exercises the reader and the two writers of the analog output settings against a file below the
 * test's device root. The two globals are the only output of a read, so the tests preset them and
 * compare them afterwards. Writes are checked by reading the file back.
 */
#include "monitor/controls/analog_output_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/tests/temp_root.h"

namespace {

class AnalogOutputSettings : public TempRootTest {};

TEST_F(AnalogOutputSettings, MissingFileKeepsTheValues) {
  code_scale_resol = 7;
  flag_IO_active = 1;
  EXPECT_EQ(readConfigScaleEnvInFile(), -1);
  EXPECT_EQ(code_scale_resol, 7);
  EXPECT_EQ(flag_IO_active, 1);
}

TEST_F(AnalogOutputSettings, ReadsBothKeysWithDefaults) {
  struct Case {
    const char* text;
    int scale, active;
  } cases[] = {
      {"[Analog Ouput]\ncode_scale_resol = 3\nmode_env_output = 1\n", 3, 1},
      {"[Analog Ouput]\nmode_env_output = 1\n", 5, 1},
      {"[Other]\ncode_scale_resol = 2\n", 5, 0},
      // A code outside the resolution table is never used as an index.
      {"[Analog Ouput]\ncode_scale_resol = 10\n", 5, 0},
      {"[Analog Ouput]\ncode_scale_resol = -1\n", 5, 0},
      {"[Analog Ouput]\ncode_scale_resol = 9\n", 9, 0},
  };
  for (const Case& c : cases) {
    writeBytes(dev("/home/config/analogOuput.cfg"), c.text);
    // Neither -9 is a default or an expected result, so a global the read leaves alone fails the
    // case. With only [Other] present, the 5 and 0 must come from the defaults.
    code_scale_resol = -9;
    flag_IO_active = -9;
    EXPECT_EQ(readConfigScaleEnvInFile(), 1) << c.text;
    EXPECT_EQ(code_scale_resol, c.scale) << c.text;
    EXPECT_EQ(flag_IO_active, c.active) << c.text;
  }
}

TEST_F(AnalogOutputSettings, WritesCreateTheFileAndKeepTheOtherKey) {
  const std::string path = dev("/home/config/analogOuput.cfg");
  writeModeAnalogOutpuInFile(1);
  ASSERT_TRUE(std::filesystem::exists(path));
  writeConfigScaleEnvInFile(7);
  // Clearing both globals makes the 7 and 1 below come from the file; the 1 also shows that the
  // second write kept the first key.
  code_scale_resol = 0;
  flag_IO_active = 0;
  ASSERT_EQ(readConfigScaleEnvInFile(), 1);
  EXPECT_EQ(code_scale_resol, 7);
  EXPECT_EQ(flag_IO_active, 1);
  const std::string text = readBytes(path);
  EXPECT_NE(text.find("[Analog Ouput]"), std::string::npos) << text;
}

TEST_F(AnalogOutputSettings, AnUnwritableFolderIsSkippedSilently) {
  std::filesystem::remove_all(dev("/home/config"));
  // A plain file in the folder's place makes both update and creation fail.
  writeBytes(dev("/home/config"), "not a folder");
  writeConfigScaleEnvInFile(3);
  writeModeAnalogOutpuInFile(1);
  EXPECT_EQ(readConfigScaleEnvInFile(), -1);
}

}  // namespace
