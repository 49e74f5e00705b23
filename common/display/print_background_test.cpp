#include "common/display/print_background.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/tests/temp_root.h"

namespace {

// A one-row picture of the given pixels, `bytes` bytes each.
struct Row {
  std::vector<uint8_t> pixels;
  PhImage_t image{};
  Row(int bytes, const std::vector<uint32_t>& values) : pixels(values.size() * size_t(bytes)) {
    for (size_t i = 0; i < values.size(); ++i)
      for (int b = 0; b < bytes; ++b) pixels[i * size_t(bytes) + size_t(b)] = uint8_t(values[i] >> (8 * b));
    image.size = PhDim_t{uint16_t(values.size()), 1};
    image.bpl = int(values.size()) * bytes;
    image.image = reinterpret_cast<char*>(pixels.data());
  }
  uint32_t at(int bytes, size_t i) const {
    uint32_t v = 0;
    for (int b = 0; b < bytes; ++b) v |= uint32_t(pixels[i * size_t(bytes) + size_t(b)]) << (8 * b);
    return v;
  }
};

TEST(SnapshotBackground, RecolouringByPixelSize) {
  struct Case {
    int bytes, white;
    uint32_t before, after;
  } cases[] = {
      {2, 1, 7, 4095},  {2, 1, 4095, 4095},  {2, 1, 8, 8},       {2, 0, 4095, 7},   {2, 0, 7, 7},
      // 24 bits: the dark blue background turns white, white lines near-black blue.
      {3, 1, 0xFEFEFE, 0x00003D}, {3, 1, 0x000001, 0xFEFEFE}, {3, 1, 0x000080, 0xFEFEFE},
      {3, 1, 0x000000, 0x000000}, {3, 1, 0x000081, 0x000081}, {3, 1, 0x12FF00, 0x12FF00},
      {3, 0, 0xFEFEFE, 0x00003C}, {3, 0, 0x00003D, 0xFEFEFE}, {3, 0, 0x000050, 0x000050},
      // 32 bits: white gets 254 in all four bytes; other new colours a zero fourth byte.
      {4, 1, 0x000040, 0xFEFEFEFE}, {4, 1, 0xAAFEFEFE, 0x0000003D}, {4, 1, 0xAA123456, 0xAA123456},
      {4, 0, 0x7700003D, 0xFEFEFEFE}, {4, 0, 0x77FEFEFE, 0x0000003C}, {4, 0, 0x77000050, 0x77000050},
  };
  for (const Case& c : cases) {
    Row row(c.bytes, {c.before});
    recolourSnapshot(&row.image, c.white);
    EXPECT_EQ(row.at(c.bytes, 0), c.after) << c.bytes << " bytes, white " << c.white << ", 0x" << std::hex << c.before;
  }
}

TEST(SnapshotBackground, WhiteThenNormalGivesBackTheLines) {
  // Background, a white line, a green curve: the background turns white and
  // then the dark blue of the normal pass; the line turns near-black, then white again.
  Row row(4, {0x000020, 0xFEFEFE, 0x00FF00});
  recolourSnapshot(&row.image, 1);
  EXPECT_EQ(row.at(4, 0), 0xFEFEFEFEu);
  EXPECT_EQ(row.at(4, 1), 0x3Du);
  recolourSnapshot(&row.image, 0);
  EXPECT_EQ(row.at(4, 0) & 0xFFFFFF, 0x00003Cu);
  EXPECT_EQ(row.at(4, 1), 0xFEFEFEFEu);
  EXPECT_EQ(row.at(4, 2), 0x00FF00u);
}

TEST(SnapshotBackground, OtherPixelSizesAreLeftAlone) {
  Row row(1, {0x05, 0x07});
  recolourSnapshot(&row.image, 1);
  EXPECT_EQ(row.at(1, 0), 0x05u);
  EXPECT_EQ(row.at(1, 1), 0x07u);
  recolourSnapshot(nullptr, 1);
}

class PrintMode : public TempRootTest {};

TEST_F(PrintMode, StoredInTheSettingsFile) {
  EXPECT_EQ(readPrintFlagInFile(), -1);  // no settings file yet
  EXPECT_EQ(writePrintFlagInFile(1), 1);
  EXPECT_EQ(readPrintFlagInFile(), 1);
  EXPECT_NE(readBytes(dev("/home/config/fileInit.cfg")).find("[Print]\nPrintMode = yes"), std::string::npos);
  EXPECT_EQ(writePrintFlagInFile(0), 1);
  EXPECT_EQ(readPrintFlagInFile(), 0);
}

}  // namespace
