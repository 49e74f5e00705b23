// Vessel files: round trip through the rings, a longer ring's file read into
// the short ring, malformed files, and the working-set folder.
#include <gtest/gtest.h>

#include <cstring>

#include "diag/exam/working_set.h"
#include "diag/files/vessel_file.h"
#include "diag/state/diag_rings.h"
#include "diag/tests/bytes.h"
#include "diag/tests/diag_root.h"

namespace {

// Saves columns of the global rings to a vessel file, loads them back and checks where they land,
// then feeds the loader malformed and missing files that it must refuse with -1. fill stamps each
// column with its own number, so a shifted or lost column shows up on reading. saveImageInFile
// takes the columns from num_last_colonne to the end of the ring and notes the file name in the
// Vessel, which loadImageInFile then relies on. Ring length and working-set folder are globals, so
// the fixture puts both back around each test.
class VesselFileTest : public DiagRootTest {
 protected:
  void SetUp() override {
    DiagRootTest::SetUp();
    buff_spectre_length = BUFF_SPECTRE_MAX;
    // Comes after the length is set, because clearing reaches only the columns within
    // buff_spectre_length.
    clearRings();
    setWorkingSetDir(DIR_RESTORE_EXAM);
  }
  void TearDown() override {
    buff_spectre_length = BUFF_SPECTRE_MAX;
    setWorkingSetDir(DIR_RESTORE_EXAM);
    DiagRootTest::TearDown();
  }
  // Column c of every store carries its number; sound counts vary 0..128.
  static void fill(int from) {
    for (int c = from; c < buff_spectre_length; ++c) {
      std::memset(bufferOrderBrut[c], 0, SIZE_COLONNE_SPECTRE);
      std::memcpy(bufferOrderBrut[c], &c, 4);
      // Marks the last of the column's 320 bytes, so a copy that stops short is noticed.
      bufferOrderBrut[c][319] = 0x5A;
      std::memcpy(bufferOrderModeM[c], &c, 4);
      const uint32_t count = static_cast<uint32_t>(c % 129);
      std::memcpy(tab_sound_track_order[c], &count, 4);
      // Each counted unit is two 16-bit samples, so a sound column takes 4 + 4 * count bytes:
      // column 11999 has count 2 and takes 12 bytes.
      for (uint32_t s = 0; s < 2 * count; ++s) {
        int16_t v = static_cast<int16_t>(c + s);
        std::memcpy(tab_sound_track_order[c] + 4 + 2 * s, &v, 2);
      }
    }
  }
  // A cleared column reads as 0, the same as column 0 itself.
  static int colNumber(uint8_t* const* order, int c) {
    int v;
    std::memcpy(&v, order[c], 4);
    return v;
  }
};

TEST_F(VesselFileTest, RoundTripBeforeTheWrap) {
  fill(11000);
  // Oldest valid column: 11000 to 11999 are saved, 1000 columns.
  num_last_colonne = 11000;
  num_col_aff = 11200;
  Vessel vessel;
  ASSERT_EQ(saveImageInFile(&vessel, 3), 0);
  EXPECT_STREQ(vessel.v.file_name, "file_vaisseau3");
  EXPECT_EQ(vessel.v.acquired, 1);
  EXPECT_EQ(vessel.v.first_valid_col, 11000);
  EXPECT_EQ(vessel.v.first_displayed_col, 11200);
  std::string file = readFile("/home/RestoreExam/file_vaisseau3");
  size_t sound = 0;
  for (int c = 11000; c < 12000; ++c) sound += 4 + 4 * (c % 129);
  // Three 12-byte section headers, then 320 spectrum and 64 M-mode bytes per column, then sound
  // columns of varying length.
  EXPECT_EQ(file.size(), 3 * 12 + 1000 * 320 + 1000 * 64 + sound);
  EXPECT_EQ(file.substr(0, 12), Bytes(12).str(0, "TAG").u32(4, 0x700).u32(8, 320000).b);
  EXPECT_FALSE(exists("/home/RestoreExam/file_vaisseau3.tmp"));

  clearRings();
  // Moved away from 11000 so that the check below proves the load sets it.
  num_last_colonne = 0;
  ASSERT_EQ(loadImageInFile(&vessel), 0);
  EXPECT_EQ(num_last_colonne, 11000);
  for (int c : {11000, 11555, 11999}) {
    EXPECT_EQ(colNumber(bufferOrderBrut, c), c);
    EXPECT_EQ(bufferOrderBrut[c][319], 0x5A);
    EXPECT_EQ(colNumber(bufferOrderModeM, c), c);
    EXPECT_EQ(soundCountOf(tab_sound_track_order[c]), c % 129);
    int16_t last;
    const int n = 2 * (c % 129);
    // A count of 0 leaves no last sample to read.
    if (n) {
      std::memcpy(&last, tab_sound_track_order[c] + 4 + 2 * (n - 1), 2);
      EXPECT_EQ(last, static_cast<int16_t>(c + n - 1));
    }
  }
  EXPECT_EQ(colNumber(bufferOrderBrut, 10999), 0);
}

TEST_F(VesselFileTest, LongFileInShortRingKeepsNewestColumns) {
  fill(0);
  num_last_colonne = 0;
  num_col_aff = 11000;
  Vessel vessel;
  ASSERT_EQ(saveImageInFile(&vessel, 0), 0);
  // Shortened only after the save, so the file holds 12000 columns for a ring of 4000. The load
  // drops the oldest 8000, and file column 8000 becomes ring column 0.
  buff_spectre_length = BUFF_SPECTRE_SHORT;
  clearRings();
  ASSERT_EQ(loadImageInFile(&vessel), 0);
  EXPECT_EQ(num_last_colonne, 0);
  EXPECT_EQ(vessel.v.first_valid_col, 0);
  // Saved as 11000, which would lie outside the short ring if it were kept unchanged.
  EXPECT_LT(vessel.v.first_displayed_col, BUFF_SPECTRE_SHORT);
  EXPECT_EQ(colNumber(bufferOrderBrut, 0), 8000);
  EXPECT_EQ(colNumber(bufferOrderBrut, 3999), 11999);
  EXPECT_EQ(colNumber(bufferOrderModeM, 3999), 11999);
  EXPECT_EQ(soundCountOf(tab_sound_track_order[3999]), 11999 % 129);
  // Nothing was written past the short ring (the column there is the old one).
  EXPECT_EQ(colNumber(bufferOrderBrut, 4000), 4000);
}

TEST_F(VesselFileTest, FollowsTheWorkingSetFolder) {
  std::filesystem::create_directories(dev(DIR_REVIEW_EXAM));
  setWorkingSetDir(DIR_REVIEW_EXAM);
  fill(11990);
  num_last_colonne = 11990;
  Vessel vessel;
  ASSERT_EQ(saveImageInFile(&vessel, 1), 0);
  EXPECT_TRUE(exists("/home/ReviewExam/file_vaisseau1"));
  EXPECT_FALSE(exists("/home/RestoreExam/file_vaisseau1"));
  renameFileVaisseau(1, 2);
  EXPECT_TRUE(exists("/home/ReviewExam/file_vaisseau2"));
}

// The size is written as given, whatever bytes follow, so a case can announce more data than it
// holds.
Bytes section(uint32_t type, uint32_t size) { return Bytes(12).str(0, "TAG").u32(4, type).u32(8, size); }

TEST_F(VesselFileTest, MalformedFilesLeaveEmptyRings) {
  const std::string col(320, '\x07');
  struct Case {
    const char* what;
    std::string bytes;
    int result;
  };
  // Each failing case breaks one rule. 0xFFFFFFF0 is -16 when read as signed; a count of 2 needs
  // 12 bytes where the cut section has 8. The unknown-section case also shows that a file with
  // spectrum alone loads.
  const Case cases[] = {
      {"good: one column each", section(0x700, 320).append(col).append(section(0x800, 64)).append(std::string(64, 'm')).append(section(0x900, 8)).append(le32(1)).append(le32(0)).b, 0},
      {"unknown section skipped", section(0x700, 320).append(col).append(section(0x1234, 3)).append("abc").b, 0},
      {"no spectrum section", section(0x800, 64).append(std::string(64, 'm')).b, -1},
      {"spectrum size not whole columns", section(0x700, 300).append(std::string(300, 'x')).b, -1},
      {"section beyond the file", section(0x700, 640).append(col).b, -1},
      {"negative size", section(0x700, 0xFFFFFFF0u).append(col).b, -1},
      {"sound count over 128", section(0x700, 320).append(col).append(section(0x900, 4 + 129 * 4)).append(le32(129)).append(std::string(129 * 4, 's')).b, -1},
      {"sound column cut", section(0x700, 320).append(col).append(section(0x900, 8)).append(le32(2)).append(le32(0)).b, -1},
      {"bad tag", Bytes(12).str(0, "TAX").u32(4, 0x700).u32(8, 320).append(col).b, -1},
      {"empty file", "", -1},
  };
  for (const auto& c : cases) {
    clearRings();
    std::memset(bufferOrderBrut[100], 0x33, 4);  // must not survive a failure
    writeFile("/home/RestoreExam/file_vaisseau0", c.bytes);
    Vessel vessel;
    std::strcpy(vessel.v.file_name, "file_vaisseau0");
    vessel.v.acquired = 1;
    EXPECT_EQ(loadImageInFile(&vessel), c.result) << c.what;
    if (c.result != 0) {
      EXPECT_EQ(bufferOrderBrut[100][0], 0) << c.what;
    } else {
      // A single column goes to the newest end of the ring, not to column 0.
      EXPECT_EQ(bufferOrderBrut[11999][0], 7) << c.what;
    }
  }
}

TEST_F(VesselFileTest, MissingFileIsHarmless) {
  Vessel vessel;
  std::strcpy(vessel.v.file_name, "file_vaisseau5");
  vessel.v.acquired = 1;
  // Filled beforehand so that a failed load which emptied the vessel's blocks would be caught.
  vessel.blocks.resize(NB_BLOCKS_VESSEL);
  EXPECT_EQ(loadImageInFile(&vessel), -1);
  EXPECT_EQ(vessel.v.acquired, 1);
  EXPECT_EQ(vessel.blocks.size(), static_cast<size_t>(NB_BLOCKS_VESSEL));
}

}  // namespace
