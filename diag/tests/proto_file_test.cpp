// Protocol files: golden bytes of the three versions, what reading clears
// and converts, the exact bytes written back, malformed files, the list.
#include <gtest/gtest.h>

#include "diag/files/proto_file.h"
#include "diag/tests/bytes.h"
#include "diag/tests/diag_root.h"

namespace {

// Builds the 92-byte protocol header with non-zero values in the fields that reading or writing
// changes, so that a missed clear shows. The count at offset 80 is whatever the caller passes and
// need not match the vessels appended after it, which the malformed cases rely on.
Bytes header(uint32_t count) {
  return Bytes(92)
      .str(0, "Carotid")
      .u8(32, 7)          // cleared on reading
      .u8(40, 0xAB)       // editor data, carried
      .u8(72, 1)          // exam-saved flag, cleared
      .u8(73, 1)          // explorer flag, kept
      .u8(74, 0x55).u8(75, 0x66)  // territory mask, kept
      .u32(76, 0xDEADBEEF).u32(80, count).u32(84, 0x1111).u32(88, 0x2222);
}

// One 240-byte vessel record. Side codes 1 and 2 are opposite sides that can pair; a vessel with
// code 3 gets no partner. The stray values at 132, 136 and 172 are there to show that the writer
// puts zeros in their place.
Bytes vessel(const char* name, uint16_t side) {
  return Bytes(240)
      .str(0, name)
      .u8(49, 0x49).u8(50, 1).u8(100, 0x11)
      .u16(128, side).u8(130, 0x13)
      .u32(132, 0xAAAA).u32(136, 0xBBBB)
      .str(140, "file_vaisseau9")   // cleared
      .u8(160, 1)                   // acquired, cleared
      .u8(161, 4).u8(162, 1)        // review position and single slot, kept
      .u32(164, 123).u32(168, 456)
      .u32(172, 0xCCCC)
      .str(176, "abcdREMARK")       // first four bytes cleared
      .u8(239, 0x39);
}

// Common settings bytes 0-35.
Bytes settingsHead(uint8_t sign, int8_t version) {
  // Both settings sizes start with these 36 bytes. Byte 4 (baseline shift 40) and the empty word
  // at 12 belong together: the version 1 defaults copy the first into the second. The word at 14
  // is already 77, so it shows that a filled cursor is left alone.
  return Bytes(36)
      .u8(0, 5).u8(1, 40).u8(2, 8).u8(3, 2).u8(4, 40).u8(5, 10).u8(7, 15).u8(8, 3)
      .u8(9, 3).u8(10, 1).u8(11, 1)
      .u16(12, 0).u16(14, 77)
      .u8(16, 9).u8(17, 2).u8(18, 0).u8(19, 1)
      .u32(20, 101112)
      .u16(24, 0x1234).u16(26, 0x5678)
      .u8(28, sign).u8(29, 2).u8(30, 0).u8(31, static_cast<uint8_t>(-20))
      .u8(32, 0x77).u8(33, 1).u8(34, 1).u8(35, static_cast<uint8_t>(version));
}

// Six slots of 24 bytes make the 144 bytes. Each slot holds values derived from k, so a slot read
// from the wrong offset is noticed: slot 5 holds 15, 0x905 and 7.5.
Bytes indexSlots() {
  Bytes s(144);
  for (int k = 0; k < 6; ++k) s.u32(24 * k, 10 + k).u32(24 * k + 4, 0x900 + k).f32(24 * k + 20, 1.5f * k);
  return s;
}

// The current settings record: 36 + 68 + 144 = 248 bytes. The middle block is marked in its first
// and last byte, so a copy that is shifted or too short shows at either end.
Bytes param248(uint8_t sign, int8_t version) {
  Bytes p = settingsHead(sign, version);
  Bytes spectre(68);
  spectre.u8(0, 1).u8(67, 0x67);
  return p.append(spectre).append(indexSlots());
}

// The old settings record: 36 + 144 = 180 bytes, without the 68-byte block in the middle, and
// always with record version 1.
Bytes param180(uint8_t sign) { return settingsHead(sign, 1).append(indexSlots()); }

// Returns null when the reader refuses the bytes. Otherwise the caller owns the protocol and hands
// it to freeProto.
Exam* load(const std::string& bytes) {
  FILE* f = memReader(bytes);
  Exam* exam = loadProto(f);
  std::fclose(f);
  return exam;
}

TEST(ProtoFile, CurrentVersionReadsAndClears) {
  Bytes file = le32(0x01010001);
  file.append(header(2)).append(vessel("MCA", 1)).append(param248(2, 2));
  file.append(vessel("MCA", 2)).append(param248(1, 2));
  Exam* exam = load(file.b);
  ASSERT_NE(exam, nullptr);
  EXPECT_STREQ(exam->head.name, "Carotid");
  EXPECT_EQ(exam->head.flag_live, 0);
  EXPECT_EQ(exam->head.flag_exam_saved, 0);
  EXPECT_EQ(exam->head.flag_explorer, 1);
  EXPECT_EQ(exam->head.editor33[40 - 33], 0xAB);
  ASSERT_EQ(exam->vessels.size(), 2u);
  const Vessel& v0 = *exam->vessels[0];
  EXPECT_EQ(v0.v.acquired, 0);
  EXPECT_STREQ(v0.v.file_name, "");
  // The remark now starts with four zero bytes, so a C string compare would stop at once; the
  // explicit length of 10 looks past them.
  EXPECT_EQ(std::string(v0.v.remark, 10), std::string("\0\0\0\0REMARK", 10));
  EXPECT_EQ(v0.v.position, 4);
  EXPECT_EQ(v0.v.single_slot, 1);
  EXPECT_EQ(v0.param.decalage, 0);
  EXPECT_EQ(v0.param.signe, 2);  // current sign codes: kept
  EXPECT_EQ(v0.param.pos_curseur[0], 0);  // version 2: no defaults
  EXPECT_EQ(v0.param.carried32, 0x77);
  EXPECT_EQ(v0.param.indice[5].carried, 0x905u);
  // The partner links are made while reading, from the equal name and the opposite sides 1 and 2.
  // They are plain pointers between vessels of this protocol and end with it.
  EXPECT_EQ(v0.visavis, exam->vessels[1].get());
  EXPECT_EQ(exam->vessels[1]->visavis, &v0);
  freeProto(exam);
}

// The version word is little-endian, so 0x01000001 has zero in the byte at offset 2, while
// 0x01010001 has one there. With zero, the old sign codes are converted: 2 becomes 1, 1 becomes 0,
// and the unexpected 7 also ends as 0.
TEST(ProtoFile, SignConvertedWhenByteTwoIsZero) {
  Bytes file = le32(0x01000001);
  file.append(header(3));
  file.append(vessel("A", 1)).append(param248(2, 1));
  file.append(vessel("B", 1)).append(param248(1, 2));
  file.append(vessel("C", 1)).append(param248(7, 2));
  Exam* exam = load(file.b);
  ASSERT_NE(exam, nullptr);
  EXPECT_EQ(exam->vessels[0]->param.signe, 1);
  EXPECT_EQ(exam->vessels[1]->param.signe, 0);
  EXPECT_EQ(exam->vessels[2]->param.signe, 0);
  // Version 1 record: defaults, the empty velocity cursor takes the baseline
  // shift the record had before reading cleared it.
  const ParamDop& p = exam->vessels[0]->param;
  // Bytes 12 and 13 were zero, so the cursor takes the 40 from byte 4. The second cursor keeps its
  // own 77.
  EXPECT_EQ(p.pos_curseur[0], 40);
  EXPECT_EQ(p.pos_curseur[1], 77);
  EXPECT_EQ(p.pos_rc[0], 0);
  EXPECT_EQ(p.pos_rc[1], 0);
  EXPECT_EQ(p.indiceP, 1);
  EXPECT_EQ(p.indiceN, 0);
  EXPECT_EQ(p.modeEnvOnly, 0);
  EXPECT_EQ(exam->vessels[1]->param.indiceN, 1);  // version 2 untouched
  freeProto(exam);
}

// The file's version word also has zero in byte two, so the sign goes from 2 to 1 on top of the
// change of size from 180 to 248 bytes.
TEST(ProtoFile, OldFormConvertedTo248) {
  Bytes file = le32(0x00000001);
  file.append(header(1)).append(vessel("ICA", 3)).append(param180(2));
  Exam* exam = load(file.b);
  ASSERT_NE(exam, nullptr);
  const ParamDop& p = exam->vessels[0]->param;
  Bytes expected = settingsHead(1, 1);
  // What the conversion changes in the first 36 bytes. The word at 12 is not among them: the
  // velocity cursor stays 0 here, whereas a version 1 record of 248 bytes takes the shift of 40.
  expected.u8(4, 0).u8(9, 0).u8(18, 1).u8(19, 0).u16(24, 0).u16(26, 0).u8(34, 0);
  expected.append(Bytes(68)).append(indexSlots());
  // Compares the record's memory byte for byte, so ParamDop must keep exactly the file's layout
  // and size of 248 bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p), sizeof p), expected.b);
  EXPECT_EQ(exam->vessels[0]->visavis, nullptr);
  freeProto(exam);
}

TEST(ProtoFile, WrittenBytesAreGolden) {
  Bytes file = le32(0x01010001);
  file.append(header(2)).append(vessel("MCA", 1)).append(param248(2, 2));
  file.append(vessel("ACA", 2)).append(param248(0, 2));
  Exam* exam = load(file.b);
  ASSERT_NE(exam, nullptr);
  // The protocol's territories are the vessel dialog's initial mask.
  EXPECT_EQ(exam->head.territoire, 0x6655);
  FILE* out = std::tmpfile();
  ASSERT_EQ(saveProto(exam, out), 0);
  std::string written = slurp(out);
  std::fclose(out);

  Bytes expected = le32(0x01010001);
  // Starts from the input header and zeroes just what must not survive. Bytes 40 and 73 to 75 are
  // left out of the list because they are written back as read.
  expected.append(header(2).u8(32, 0).u8(72, 0).u32(76, 0).u32(84, 0).u32(88, 0));
  for (auto [name, side, sign] : {std::tuple{"MCA", 1, 2}, std::tuple{"ACA", 2, 0}}) {
    Bytes v = vessel(name, static_cast<uint16_t>(side));
    v.u32(132, 0).u32(136, 0).u32(172, 0).u8(160, 0).u32(176, 0);
    for (int i = 140; i < 160; ++i) v.u8(i, 0);
    // Byte 4, the baseline shift, is the one difference in the settings. Signs 2 and 0 come back
    // unchanged, since this file version already uses the current codes.
    expected.append(v).append(param248(static_cast<uint8_t>(sign), 2).u8(4, 0));
  }
  // 4 + 92 + 2 * 488 = 1072 bytes.
  EXPECT_EQ(written.size(), 4u + 92 + 2 * (240 + 248));
  EXPECT_EQ(written, expected.b);
  freeProto(exam);
}

struct BadProto {
  const char* what;
  std::string bytes;
};

TEST(ProtoFile, MalformedFilesGiveNoProtocol) {
  Bytes good = le32(0x01010001);
  good.append(header(1)).append(vessel("MCA", 1)).append(param248(0, 2));
  // One vessel needs 4 + 92 + 240 + 248 = 584 bytes. The structural cases miss that length: the
  // old form gives 516, the inserted bytes 588, the trailing byte 585 and the removed one 583. The
  // range cases keep 584 bytes and change a single setting, so only the range check can refuse
  // them.
  const BadProto cases[] = {
      {"empty file", ""},
      {"short version", "\x01\x01"},
      {"bad kind", le32(0x01010002).append(header(0)).b},
      {"short header", le32(0x01010001).append(std::string(50, 'x')).b},
      {"count beyond the file", le32(0x01010001).append(header(1000000)).b},
      {"count of 2^32-1", le32(0x01010001).append(header(0xFFFFFFFF)).b},
      {"truncated settings", good.b.substr(0, good.b.size() - 10)},
      {"old form counted as new", le32(0x01010001).append(header(1)).append(vessel("A", 1)).append(param180(0)).b},
      {"4 bytes inserted after the header",
       le32(0x01010001).append(header(1)).append(Bytes(4)).append(vessel("MCA", 1)).append(param248(0, 2)).b},
      {"trailing bytes", Bytes(good).append(Bytes(1)).b},
      {"a byte removed", good.b.substr(0, 100) + good.b.substr(101)},
      {"power index 200", le32(0x01010001).append(header(1)).append(vessel("MCA", 1)).append(param248(0, 2).u8(0, 200)).b},
      {"filter 4", le32(0x01010001).append(header(1)).append(vessel("MCA", 1)).append(param248(0, 2).u8(17, 4)).b},
      {"probe frequency 3", le32(0x01010001).append(header(1)).append(vessel("MCA", 1)).append(param248(0, 2).u8(3, 3)).b},
      {"depth 90", le32(0x01010001).append(header(1)).append(vessel("MCA", 1)).append(param248(0, 2).u8(1, 90)).b},
      {"resolution 14 in high speed", le32(0x01010001).append(header(1)).append(vessel("MCA", 1)).append(param248(0, 2).u8(8, 14)).b},
      {"M-mode gain 31", le32(0x01010001).append(header(1)).append(vessel("MCA", 1)).append(param248(0, 2).u8(36 + 58, 31)).b},
  };
  for (const auto& c : cases) EXPECT_EQ(load(c.bytes), nullptr) << c.what;
  // The undamaged file must still load; otherwise a reader that refuses everything would pass the
  // loop above.
  Exam* exam = load(good.b);
  EXPECT_NE(exam, nullptr);
  freeProto(exam);
}

class ProtoListTest : public DiagRootTest {};

TEST_F(ProtoListTest, ExactNameOnlyAndNoFallBack) {
  writeFile("/home/config/listProto",
            "Carotid|/home/listProto/carotid.pro\n"
            "TCD basic|/home/listProto/tcd.pro\n"
            "Last|/home/listProto/last.pro\n");
  std::string path;
  EXPECT_EQ(findProtoInList("TCD basic", path), 0);
  // The list holds device paths; the path handed back is already mapped under the test's root.
  EXPECT_EQ(path, dev("/home/listProto/tcd.pro"));
  path.clear();
  // -2 means the list was read but lacks the name, and path is left as it was; -1 below means
  // there is no list to read.
  EXPECT_EQ(findProtoInList("TCD", path), -2);  // a prefix is no match
  EXPECT_EQ(findProtoInList("Unknown", path), -2);  // never the last line
  EXPECT_EQ(path, "");
  std::filesystem::remove(dev("/home/config/listProto"));
  EXPECT_EQ(findProtoInList("Carotid", path), -1);
}

// A reader taking 2047 characters at a time would see the rest of the first line, "X|/bad", as a
// line of its own and find a protocol X. The overlong line must be skipped whole, without losing
// the good line after it.
TEST_F(ProtoListTest, OverlongLineIsNotSplitIntoFalseMatches) {
  writeFile("/home/config/listProto",
            std::string(2047, 'a') + "X|/bad\n" + "Good|/home/listProto/good.pro\n");
  std::string path;
  EXPECT_EQ(findProtoInList("X", path), -2);
  EXPECT_EQ(findProtoInList("Good", path), 0);
}

}  // namespace
