// Examination files: layout and round trip in every mode, malformed files,
// failed writes, the full save's vessel-file folder, the restore copy and the
// review of an archive from a folder of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "common/archive/letter.h"
#include "common/records/fiche_patient.h"
#include "diag/exam/current_cards.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/load_protocol.h"
#include "diag/files/vessel_file.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/tests/bytes.h"
#include "diag/tests/diag_root.h"
#include "platform/gui/ap_runtime.h"

namespace {

// An entry is a 240-byte vessel record and 248 bytes of settings, 488 in all. An acquired vessel
// has its blocks between the two.
constexpr uint32_t kVesselEntry = 240 + 248;
// The 512 blocks stored for an acquired vessel, 296 bytes each: 151552 bytes.
constexpr uint32_t kVesselBlocks = 512 * 296;

struct Section {
  // Payload offsets in the tests are counted from at + 12, past the tag, type and size words.
  uint32_t type;
  uint32_t size;
  size_t at;  // offset of the header
};

// The sections after the version word and the patient card, read by hand.
std::vector<Section> sectionsOf(const std::string& file) {
  std::vector<Section> out;
  // The first section header follows the 4-byte version word and the 552-byte patient card, at
  // offset 556.
  size_t at = 4 + 552;
  // Four bytes are compared, so the NUL after TAG counts too. The length test comes first and
  // keeps the 12-byte header inside the string.
  while (at + 12 <= file.size() && std::memcmp(&file[at], "TAG", 4) == 0) {
    Section s{0, 0, at};
    // Copied out with memcpy because sections have odd lengths, such as 325, and a header may
    // start at an unaligned offset.
    std::memcpy(&s.type, &file[at + 4], 4);
    std::memcpy(&s.size, &file[at + 8], 4);
    out.push_back(s);
    // The comment's and the snapshot's size fields leave out their length word.
    const size_t extra = (s.type == 0x1000 || s.type == 0x300) ? 4 : 0;
    // An empty comment has size 1 but takes 12 + 1 + 4 = 17 bytes; a snapshot section of size 0
    // takes 16.
    at += 12 + s.size + extra;
  }
  // A wrong size field makes the walk miss the next tag or run past the end, and either shows up
  // here.
  EXPECT_EQ(at, file.size()) << "bytes after the last section";
  return out;
}

class ExamFileTest : public DiagRootTest {
 protected:
  // The save and load functions work through globals, so each one these tests depend on gets a
  // known value before the test body runs.
  void SetUp() override {
    DiagRootTest::SetUp();
    // No window resources: a print frame left loadable by an earlier window
    // test would add page images to every file written here.
    ApClearResources();
    mode_archive = 1;
    flag_archive = 0;
    flag_snapshot = 0;
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    setWorkingSetDir(DIR_RESTORE_EXAM);
    std::memset(str_global_comment, 0, sizeof str_global_comment);
    freeLetter();
  }
  void TearDown() override {
    // Covers tests that leave a loaded archive behind. proto_current is not handled here: a test
    // that loads it frees it itself.
    freeProto(proto_Archive);
    proto_Archive = nullptr;
    freeLetter();
    mode_archive = 1;
    // Reviewing an archive moves the working set to /home/ReviewExam; the next test expects the
    // restore folder.
    setWorkingSetDir(DIR_RESTORE_EXAM);
    DiagRootTest::TearDown();
  }

  // Three vessels: ICA right (acquired, blocks numbered), ICA left, MCA none.
  static std::unique_ptr<Exam> makeExam(const char* file_name = "exam230102_101010") {
    auto exam = std::make_unique<Exam>();
    std::strcpy(exam->head.name, "Carotid");
    exam->head.editor33[0] = 0x33;
    exam->head.territoire = 0x12;  // cervical and lower arterial
    exam->vessels.emplace_back(create_exam("ICA", SIDE_RIGHT));
    exam->vessels.emplace_back(create_exam("ICA", SIDE_LEFT));
    exam->vessels.emplace_back(create_exam("MCA", SIDE_NONE));
    exam->head.nb_vaisseau = 3;
    Vessel& ica = *exam->vessels[0];
    ica.v.acquired = 1;
    std::strcpy(ica.v.file_name, "file_vaisseau0");
    std::strcpy(ica.v.remark, "stenosis");
    ica.v.first_valid_col = 7000;
    // Only this vessel has blocks, matching its acquired mark. Each block carries its own index in
    // the first word, so a reload shows which blocks were kept.
    ica.blocks.resize(NB_BLOCKS_VESSEL);
    for (int b = 0; b < NB_BLOCKS_VESSEL; ++b) ica.blocks[b].w[0] = static_cast<uint16_t>(b);
    // Marks the last word of the last block: 148 words of 2 bytes make the 296 bytes of a block,
    // so a block cut short would lose it.
    ica.blocks[799].w[147] = 0xBEEF;
    for (auto& v : exam->vessels) {
      v->param.version = 2;
      v->param.probefrequency = 2;
      v->param.spectre.coefX = 3.5f;
    }
    exam->vessels[1]->param.indice[2].value_p = 0.75f;
    auto patient = std::make_shared<FichePatient>();
    // The full save names its vessel-file folder after this field, here rep_exam230102_101010,
    // even when the examination itself goes to a stream.
    std::strcpy(patient->fileExam, file_name);
    std::strcpy(patient->Name, "Doe");
    patient->typeExam = 2;
    exam->patient = patient;
    auto user = std::make_shared<FicheUser>();
    std::strcpy(user->Name, "Smith");
    exam->user = user;
    // Pairs the two ICA sides, so it runs once all the vessels are in the list. The MCA has no
    // side and gets no partner.
    searchAllVisavis(exam.get());
    return exam;
  }

  // Saves to an unnamed temporary file, so the bytes can be examined without an archive path. In
  // SAVE_MODE_FULL the vessel files are still copied below pathname_exam.
  static std::string saveToBytes(Exam* exam, int mode, int* result = nullptr) {
    FILE* f = std::tmpfile();
    const int r = saveProtoExam(exam, f, mode);
    if (result) *result = r;
    std::string bytes = slurp(f);
    std::fclose(f);
    return bytes;
  }

  // The caller owns the returned examination; nullptr means that the bytes were refused.
  static Exam* loadFromBytes(const std::string& bytes) {
    FILE* f = memReader(bytes);
    Exam* exam = loadProtoExam(f);
    std::fclose(f);
    return exam;
  }
};

TEST_F(ExamFileTest, LayoutAndRoundTripOfEveryMode) {
  // The full save copies this file from the working set, and would fail without it.
  writeFile("/home/RestoreExam/file_vaisseau0", "vessel zero");
  // Set once, before the loop: each pass frees the letter and gets it back from its own reload, so
  // the next mode has a letter to save again.
  setLetterText("Dear colleague");
  struct Case {
    int mode;
    std::vector<std::pair<uint32_t, uint32_t>> sections;  // type, size field
  };
  // Three entries and one set of blocks: 3 * 488 + 151552 = 153016 bytes.
  const uint32_t vessels = 3 * kVesselEntry + kVesselBlocks;
  const uint32_t letter = getSizeLetter();
  // The list order is the order in the file. A snapshot has sections 0x300 and 0x310 in place of
  // the vessel list 0x500. The comment "abc" counts 4 bytes with its NUL.
  const Case cases[] = {
      {SAVE_MODE_EXAM, {{0x100, 325}, {0x200, 92}, {0x500, vessels}, {0x600, letter}, {0x1000, 4}}},
      {SAVE_MODE_FULL, {{0x100, 325}, {0x200, 92}, {0x500, vessels}, {0x600, letter}, {0x1000, 4}}},
      {SAVE_MODE_RESTORE, {{0x100, 325}, {0x200, 92}, {0x500, vessels}, {0x600, letter}, {0x1000, 4}}},
      {SAVE_MODE_SNAPSHOT, {{0x100, 325}, {0x200, 92}, {0x300, 0}, {0x310, 4}, {0x600, letter}, {0x1000, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::strcpy(str_global_comment, "abc");
    real_time_snapshot = 101112;
    auto exam = makeExam();
    int result = -1;
    const std::string bytes = saveToBytes(exam.get(), c.mode, &result);
    ASSERT_EQ(result, 0);
    uint32_t version;
    std::memcpy(&version, bytes.data(), 4);
    EXPECT_EQ(version, 0x03010001u);
    // The patient card starts right after the version word, and the name sits 20 bytes into it.
    EXPECT_EQ(bytes.substr(4 + 20, 3), "Doe");
    std::vector<std::pair<uint32_t, uint32_t>> got;
    for (const auto& s : sectionsOf(bytes)) got.emplace_back(s.type, s.size);
    EXPECT_EQ(got, c.sections);

    // The comment, letter and snapshot globals are wiped between saving and loading, so the values
    // checked below must have come from the file.
    std::memset(str_global_comment, 0, sizeof str_global_comment);
    freeLetter();
    flag_snapshot = 0;
    real_time_snapshot = 0;
    std::unique_ptr<Exam> back(loadFromBytes(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->head.name, "Carotid");
    EXPECT_EQ(back->head.editor33[0], 0x33);
    // The vessel dialog's territories come back with the examination.
    EXPECT_EQ(back->head.territoire, 0x12);
    EXPECT_STREQ(back->patient->Name, "Doe");
    EXPECT_STREQ(back->user->Name, "Smith");
    ASSERT_NE(text_letter, nullptr);
    EXPECT_STREQ(text_letter, "Dear colleague");
    // The restore copy keeps the comment as well: a restored examination shows it.
    EXPECT_STREQ(str_global_comment, "abc");
    if (c.mode == SAVE_MODE_SNAPSHOT) {
      EXPECT_EQ(flag_snapshot, 1);
      EXPECT_EQ(real_time_snapshot, 101112u);
      EXPECT_TRUE(back->vessels.empty());
    } else {
      ASSERT_EQ(back->vessels.size(), 3u);
      EXPECT_EQ(back->head.nb_vaisseau, 3u);
      const Vessel& ica = *back->vessels[0];
      EXPECT_EQ(ica.v.acquired, 1);
      EXPECT_STREQ(ica.v.file_name, "file_vaisseau0");
      EXPECT_STREQ(ica.v.remark, "stenosis");
      EXPECT_EQ(ica.v.first_valid_col, 7000);
      ASSERT_EQ(ica.blocks.size(), static_cast<size_t>(NB_BLOCKS_VESSEL));
      // Of 800 blocks the last 512 are stored, so the first one kept is 800 - 512 = 288. Blocks
      // keep their index after loading.
      EXPECT_EQ(ica.blocks[288].w[0], 288);
      EXPECT_EQ(ica.blocks[799].w[147], 0xBEEF);
      EXPECT_EQ(ica.blocks[287].w[0], 0);  // only the last 512 are kept
      EXPECT_FLOAT_EQ(ica.param.spectre.coefX, 3.5f);
      EXPECT_TRUE(back->vessels[1]->blocks.empty());
      EXPECT_FLOAT_EQ(back->vessels[1]->param.indice[2].value_p, 0.75f);
      // Partners are linked anew on loading: the pointer must lead to a vessel of the loaded
      // examination, not of the saved one.
      EXPECT_EQ(back->vessels[0]->visavis, back->vessels[1].get());
      EXPECT_EQ(back->vessels[2]->visavis, nullptr);
    }
  }
  // The full save copied the working set's vessel file beside the archive.
  EXPECT_EQ(readFile("/home/ArchiveExam/rep_exam230102_101010/file_vaisseau0"), "vessel zero");
}

TEST_F(ExamFileTest, EmptyCommentIsOneNul) {
  auto exam = makeExam();
  const std::string bytes = saveToBytes(exam.get(), SAVE_MODE_EXAM);
  // The comment is the last section, so the bytes from its payload to the end of the file are its
  // own.
  const Section comment = sectionsOf(bytes).back();
  ASSERT_EQ(comment.type, 0x1000u);
  EXPECT_EQ(comment.size, 1u);
  // The length word 1, then a single NUL. The explicit 5 is needed because a plain C string would
  // end at the first zero byte.
  EXPECT_EQ(bytes.substr(comment.at + 12), std::string("\x01\0\0\0\0", 5));
}

TEST_F(ExamFileTest, PageImagesAndUnknownSectionsAreSkipped) {
  auto exam = makeExam();
  std::string bytes = saveToBytes(exam.get(), SAVE_MODE_EXAM);
  // A page image where the writer puts them: right after the patient card.
  const Bytes page = Bytes(12).str(0, "TAG").u32(4, 0x400).u32(8, 9).append(std::string(9, 'j'));
  // Offset 4 + 552 = 556 is where the first section begins, so the loader meets the image before
  // the user card.
  bytes.insert(4 + 552, page.b);
  // A type the loader does not know, placed at the end: it has to step over the 2 bytes given by
  // the size field and still accept the file.
  const Bytes other = Bytes(12).str(0, "TAG").u32(4, 0x777).u32(8, 2).append("zz");
  bytes += other.b;
  std::unique_ptr<Exam> back(loadFromBytes(bytes));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->vessels.size(), 3u);
}

// Each row damages a copy of one good file in one place. The good row comes first, so that a
// refusal in the others can be put down to the damage.
TEST_F(ExamFileTest, MalformedFilesGiveNoExamination) {
  auto exam = makeExam();
  std::strcpy(str_global_comment, "abc");
  const std::string good = saveToBytes(exam.get(), SAVE_MODE_EXAM);
  const auto secs = sectionsOf(good);
  auto find = [&](uint32_t type) {
    for (const auto& s : secs)
      if (s.type == type) return s;
    // A missing section is reported without stopping the test; the zeroed Section only gives the
    // lambda something to return.
    ADD_FAILURE() << "no section " << type;
    return Section{};
  };
  const Section head = find(0x200), vessels = find(0x500), comment = find(0x1000), user = find(0x100);
  // Overwrites four bytes of a copy and leaves the length alone, so the damage lies in the value
  // and not in the layout after it.
  auto with32 = [&](size_t at, uint32_t v) {
    std::string b = good;
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  auto withByte = [&](size_t at, uint8_t v) {
    std::string b = good;
    b[at] = char(v);
    return b;
  };
  auto withText = [&](size_t at, const char* text) {
    std::string b = good;
    // Clears the whole 20-byte name field first, so that no tail of file_vaisseau0 stays behind a
    // shorter text.
    std::memset(&b[at], 0, 20);
    std::memcpy(&b[at], text, std::strlen(text));
    return b;
  };
  auto without = [&](const Section& s, size_t extra = 0) {
    std::string b = good;
    b.erase(s.at, 12 + s.size + extra);
    return b;
  };
  // The vessel section moved in front of the header.
  std::string vessel_first = good;
  {
    // Copied before it is erased. The header lies in front of the vessel section, so head.at still
    // holds after the erase.
    const std::string v = good.substr(vessels.at, 12 + vessels.size);
    vessel_first.erase(vessels.at, v.size());
    vessel_first.insert(head.at, v);
  }
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  };
  // Offsets follow the layout: the vessel count is 80 bytes into the header, a vessel's file name
  // 140 into its record and its acquired mark 160. The first vessel takes 240 + 151552 + 248 =
  // 152040 bytes, so the second one's mark is 160 beyond that. Its settings start after the
  // blocks, with power at 0 and gain at 16. Marking the second vessel acquired claims 151552 bytes
  // that the section does not have.
  const Case cases[] = {
      {"good", good, true},
      {"other flags, diagnostic kind", with32(0, 0x00000001), true},
      {"monitoring kind", with32(0, 0x03010002), false},
      {"version only", good.substr(0, 4), false},
      {"patient card cut", good.substr(0, 300), false},
      {"no header", without(head), false},
      {"vessel list before the header", vessel_first, false},
      {"more vessels than the section holds", with32(head.at + 12 + 80, 400), false},
      {"fewer vessels than the section holds", with32(head.at + 12 + 80, 2), false},
      {"vessel section larger than its vessels", with32(vessels.at + 8, vessels.size + 4), false},
      {"vessel section passes the end", with32(vessels.at + 8, 0x7FFFFFF0), false},
      {"second vessel marked acquired", with32(vessels.at + 12 + kVesselEntry + kVesselBlocks + 160, 1), false},
      {"user card of another size", with32(user.at + 8, 300), false},
      {"comment length not its size", with32(comment.at + 12, 9), false},
      {"comment longer than the buffer", with32(comment.at + 8, 2001), false},
      {"cut inside the vessels", good.substr(0, vessels.at + 12 + 1000), false},
      {"cut inside a section header", good.substr(0, comment.at + 6), false},
      {"4 bytes inserted before the comment", good.substr(0, comment.at) + "abcd" + good.substr(comment.at), false},
      {"trailing bytes", good + "x", false},
      {"a byte removed in the user card", good.substr(0, user.at + 20) + good.substr(user.at + 21), false},
      {"gain 33 in the first vessel", withByte(vessels.at + 12 + 240 + kVesselBlocks + 16, 33), false},
      {"power 200 in the first vessel", withByte(vessels.at + 12 + 240 + kVesselBlocks + 0, 200), false},
      {"vessel file name with ..", withText(vessels.at + 12 + 140, "../../../../x"), false},
      {"vessel file name with /", withText(vessels.at + 12 + 140, "a/b"), false},
      {"empty vessel file name", withText(vessels.at + 12 + 140, ""), false},
  };
  for (const auto& c : cases) {
    std::unique_ptr<Exam> back(loadFromBytes(c.bytes));
    EXPECT_EQ(back != nullptr, c.ok) << c.what;
  }
}

TEST_F(ExamFileTest, EveryFailedWriteIsReported) {
  writeFile("/home/RestoreExam/file_vaisseau0", "v0");
  std::strcpy(str_global_comment, "comment");
  setLetterText("letter");
  for (int mode : {SAVE_MODE_RESTORE, SAVE_MODE_EXAM, SAVE_MODE_SNAPSHOT, SAVE_MODE_FULL}) {
    auto exam = makeExam();
    // The size of a successful save sets the limits below. Even the shortest file, a snapshot,
    // passes 1000 bytes: 556 + 337 + 104 + 16 + 16 = 1029 before the letter and comment. So no
    // room in the list is enough.
    const size_t full = saveToBytes(exam.get(), mode).size();
    // A stream that takes only `room` bytes, unbuffered so every write is checked.
    for (size_t room : {size_t(1), size_t(3), size_t(100), size_t(600), size_t(1000), full / 2, full - 10, full - 1}) {
      std::vector<char> buffer(room);
      FILE* f = fmemopen(buffer.data(), room, "w");
      ASSERT_NE(f, nullptr);
      // Has to come before the first write. With a buffer, an overrun could stay unnoticed until
      // fclose, after the save had returned.
      setvbuf(f, nullptr, _IONBF, 0);
      EXPECT_EQ(saveProtoExam(exam.get(), f, mode), 1) << "mode " << mode << " room " << room;
      std::fclose(f);
    }
  }
}

TEST_F(ExamFileTest, FailedFileSaveKeepsThePreviousFile) {
  auto exam = makeExam();
  writeFile("/home/RestoreExam/file_vaisseau0", "v0");
  // A first save that succeeds provides the file that the failing one must leave alone.
  ASSERT_EQ(saveProtoExamFile(exam.get(), "/home/ArchiveExam/exam230102_101010", SAVE_MODE_FULL), 0);
  const std::string before = readFile("/home/ArchiveExam/exam230102_101010");
  // The vessel file is gone: the save fails and the file stays as it was.
  std::filesystem::remove(dev("/home/RestoreExam/file_vaisseau0"));
  // Changes what would be written, so that an overwritten file would differ from the first one.
  exam->head.name[0] = 'X';
  // The failure comes from the missing vessel file, not from the stream: the examination's own
  // bytes could still be written.
  EXPECT_NE(saveProtoExamFile(exam.get(), "/home/ArchiveExam/exam230102_101010", SAVE_MODE_FULL), 0);
  EXPECT_EQ(readFile("/home/ArchiveExam/exam230102_101010"), before);
  for (const auto& e : std::filesystem::directory_iterator(dev("/home/ArchiveExam")))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(ExamFileTest, FullSaveFolderOfVesselFiles) {
  writeFile("/home/RestoreExam/file_vaisseau0", "v0");
  auto exam = makeExam();
  // An existing folder from an earlier save is reused.
  std::filesystem::create_directories(dev("/home/ArchiveExam/rep_exam230102_101010"));
  // Old content under the same name: reusing the folder must still replace the file in it.
  writeFile("/home/ArchiveExam/rep_exam230102_101010/file_vaisseau0", "old");
  int result = -1;
  saveToBytes(exam.get(), SAVE_MODE_FULL, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readFile("/home/ArchiveExam/rep_exam230102_101010/file_vaisseau0"), "v0");
  // A folder that cannot be made fails the save.
  auto other = makeExam("exam230102_121212");
  // A plain file holds the path of the folder, so the folder cannot be created.
  writeFile("/home/ArchiveExam/rep_exam230102_121212", "a file in the way");
  saveToBytes(other.get(), SAVE_MODE_FULL, &result);
  EXPECT_EQ(result, 1);
  // The same examination saved well above, so the missing parent folder is what fails it now.
  std::strcpy(pathname_exam, "/home/NoSuchFolder");
  saveToBytes(exam.get(), SAVE_MODE_FULL, &result);
  EXPECT_EQ(result, 1);
}

TEST_F(ExamFileTest, RestoreCopyWrittenLiveFailureOnlyReported) {
  auto exam = makeExam();
  ASSERT_EQ(saveRestoreProto(exam.get()), 0);
  std::unique_ptr<Exam> back(loadFromBytes(readFile(FILE_RESTORE_EXAM)));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->vessels.size(), 3u);
  // No folder to write into: reported, nothing ends.
  std::filesystem::remove_all(dev(DIR_RESTORE_EXAM));
  EXPECT_EQ(saveRestoreProto(exam.get()), -1);
  EXPECT_FALSE(exists(FILE_RESTORE_EXAM));
}

// An examination interrupted in the live program sits in the restore folder;
// an archive reviewed meanwhile never touches it.
TEST_F(ExamFileTest, ReviewingAnArchiveNeverTouchesTheRestoreCopy) {
  auto live = makeExam("exam230102_090000");
  ASSERT_EQ(saveRestoreProto(live.get()), 0);
  writeFile("/home/RestoreExam/file_vaisseau0", "interrupted vessel");
  writeFile("/home/RestoreExam/file_vaisseau1", "interrupted vessel 1");
  // Kept as bytes, to show at the end that the review changed nothing in the restore copy.
  const std::string restore_before = readFile(FILE_RESTORE_EXAM);

  // A full archive with two stored vessels of its own.
  auto archived = makeExam("exam230101_080000");
  // makeExam leaves the second vessel unacquired. To count as stored it needs the mark, a plain
  // file name and its blocks together.
  archived->vessels[1]->v.acquired = 1;
  std::strcpy(archived->vessels[1]->v.file_name, "file_vaisseau1");
  archived->vessels[1]->blocks.resize(NB_BLOCKS_VESSEL);
  ASSERT_EQ(saveProtoExamFile(archived.get(), "/home/ArchiveExam/exam230101_080000", SAVE_MODE_EXAM), 0);
  // SAVE_MODE_EXAM writes the examination without its vessel files, so the test fills the folder
  // by hand with texts that tell their origin.
  std::filesystem::create_directories(dev("/home/ArchiveExam/rep_exam230101_080000"));
  writeFile("/home/ArchiveExam/rep_exam230101_080000/file_vaisseau0", "archived vessel");
  writeFile("/home/ArchiveExam/rep_exam230101_080000/file_vaisseau1", "archived vessel 1");

  // Set before loading, as the program does for a review; the restore folder still holds the
  // interrupted examination.
  mode_archive = 2;
  ASSERT_EQ(loadArchiveDiag("exam230101_080000"), 0);
  // The archive has its vessel-file folder, which gives 2 and the saved state of KIND_FULL.
  // Without that folder the flag is 1.
  EXPECT_EQ(flag_archive, 2);
  ASSERT_NE(proto_Archive, nullptr);
  EXPECT_EQ(readFile("/home/ReviewExam/file_vaisseau0"), "archived vessel");
  EXPECT_EQ(getSavedState(KIND_FULL), STATE_SAVED);

  // Everything the review may write.
  EXPECT_EQ(saveRestoreProto(proto_Archive), -1);
  // The ring length is a global, shortened for this one store and put back to BUFF_SPECTRE_MAX
  // further down.
  buff_spectre_length = BUFF_SPECTRE_SHORT;
  clearRings();
  num_last_colonne = 3990;
  index_exam_current = 0;
  // Replaces the review's file_vaisseau0, until now the text "archived vessel", with a real vessel
  // file.
  ASSERT_EQ(saveImageInFile(proto_Archive->vessels[0].get(), 0), 0);
  // The new vessel goes in front, so the files move up by one: 0 becomes 1 and 1 becomes 2. The
  // new one is not stored yet, hence no file_vaisseau0.
  add_exam(create_exam("VA", SIDE_RIGHT), proto_Archive, 0);  // renumbers the vessel files
  EXPECT_TRUE(exists("/home/ReviewExam/file_vaisseau2"));
  EXPECT_FALSE(exists("/home/ReviewExam/file_vaisseau0"));
  // Saves over the archive under review. The vessel files must come from the review folder, though
  // the restore folder has files with the same names.
  ASSERT_EQ(saveProtoExamFile(proto_Archive, "/home/ArchiveExam/exam230101_080000", SAVE_MODE_FULL), 0);
  buff_spectre_length = BUFF_SPECTRE_MAX;

  EXPECT_EQ(readFile(FILE_RESTORE_EXAM), restore_before);
  EXPECT_EQ(readFile("/home/RestoreExam/file_vaisseau0"), "interrupted vessel");
  EXPECT_EQ(readFile("/home/RestoreExam/file_vaisseau1"), "interrupted vessel 1");
  EXPECT_FALSE(exists("/home/RestoreExam/file_vaisseau2"));
  // The re-saved archive took the review's files, not the interrupted ones:
  // the vessel stored during the review, and the archive's own second vessel.
  const std::string stored = readFile("/home/ArchiveExam/rep_exam230101_080000/file_vaisseau1");
  EXPECT_EQ(stored, readFile("/home/ReviewExam/file_vaisseau1"));
  // A stored vessel file starts with TAG, which tells it from the text that was in the folder
  // before the review.
  EXPECT_EQ(stored.substr(0, 3), "TAG");
  EXPECT_EQ(readFile("/home/ArchiveExam/rep_exam230101_080000/file_vaisseau2"), "archived vessel 1");

  // The interrupted examination restores intact afterwards.
  mode_archive = 1;
  // The review left the working set on its own folder; restoring needs the restore folder again.
  setWorkingSetDir(DIR_RESTORE_EXAM);
  // The name "saveExam" selects the restore copy rather than a protocol.
  ASSERT_EQ(loadParamDoppler("saveExam"), 0);
  EXPECT_STREQ(proto_current->patient->fileExam, "exam230102_090000");
  freeProto(proto_current);
  proto_current = nullptr;
}

TEST_F(ExamFileTest, RestoreTakesTheFirstVesselsProbeGainAndBaseline) {
  // The next acquisition after a restart takes gainValue and current_decalage.
  auto exam = makeExam();
  // Makes the first vessel an 8 MHz one, so the values have to come from CurrentPen8M.
  exam->vessels[0]->param.probefrequency = 8;
  ASSERT_EQ(saveRestoreProto(exam.get()), 0);
  // Initialised before the test sets its values, so that these are the ones in place when the
  // examination loads.
  initCurrentPenRecords();
  CurrentPen8M.gain = 21;
  CurrentPen8M.decalage = 48;
  CurrentPen8M.resolcode = 1;
  // Other numbers for the 2 MHz probe: had the wrong record been taken, the results would be 5 and
  // 16 instead of 21 and 48.
  CurrentPen2M.gain = 5;
  CurrentPen2M.decalage = 16;
  gainValue = 0;
  current_decalage = 0;
  proto_current = nullptr;
  ASSERT_EQ(loadParamDoppler("saveExam"), 0);
  EXPECT_EQ(gainValue, 21);
  EXPECT_EQ(current_decalage, 48);
  freeProto(proto_current);
  proto_current = nullptr;
}

TEST_F(ExamFileTest, ArchiveWithoutVesselFilesAndMissingArchive) {
  struct Case {
    uint32_t type;
    int kind;
  };
  // Both files are written in the same mode, with their three vessels. The kind therefore follows
  // typeExam in the patient card: 2 for an examination, 3 for a snapshot.
  for (const Case c : {Case{2, KIND_EXAM}, Case{3, KIND_SNAPSHOT}}) {
    auto exam = makeExam("event230101_080000");
    exam->patient->typeExam = c.type;
    ASSERT_EQ(saveProtoExamFile(exam.get(), "/home/ArchiveExam/event230101_080000", SAVE_MODE_EXAM), 0);
    // Starts from the opposite state, so that STATE_SAVED below is the work of the load.
    setSavedState(c.kind, STATE_NEVER_SAVED);
    mode_archive = 2;
    ASSERT_EQ(loadArchiveDiag("event230101_080000"), 0);
    // No rep_event230101_080000 folder was made, so the archive opens without vessel files and the
    // flag is 1.
    EXPECT_EQ(flag_archive, 1);
    EXPECT_EQ(getSavedState(c.kind), STATE_SAVED);
    EXPECT_EQ(proto_Archive->vessels.size(), 3u);
    freeProto(proto_Archive);
    proto_Archive = nullptr;
  }
  EXPECT_EQ(loadArchiveDiag("exam_missing"), -1);
  writeFile("/home/ArchiveExam/exam_bad", "not an examination");
  EXPECT_EQ(loadArchiveDiag("exam_bad"), -1);
  // Neither failed load may leave an examination behind; the pointer was cleared at the end of the
  // loop.
  EXPECT_EQ(proto_Archive, nullptr);
}

// A name read from a file is joined into a path only when it is a plain name:
// an archive whose vessel file name climbs out of its folder copies nothing,
// and neither a full save nor a vessel-file load or write uses such a name.
TEST_F(ExamFileTest, NamesFromFilesNeverLeaveTheirFolder) {
  writeFile("/home/secret", "outside the archive folder");
  auto exam = makeExam("exam230102_101010");
  // From rep_exam230102_101010 this climbs two folders to /home/secret, a file that exists, so a
  // missing source cannot be what stops the copy.
  std::strcpy(exam->vessels[0]->v.file_name, "../../secret");
  // This mode does not copy vessel files and writes the name as it stands; refusing it is left to
  // the load.
  ASSERT_EQ(saveProtoExamFile(exam.get(), "/home/ArchiveExam/exam230102_101010", SAVE_MODE_EXAM), 0);
  std::filesystem::create_directories(dev("/home/ArchiveExam/rep_exam230102_101010"));
  mode_archive = 2;
  EXPECT_EQ(loadArchiveDiag("exam230102_101010"), -1);
  EXPECT_EQ(proto_Archive, nullptr);
  EXPECT_FALSE(exists("/secret"));  // where the copy of the climbing name would land
  // Archive names are held to the same rule: a separator, the two dot names, an empty name and a
  // line break are refused.
  for (const char* name : {"../ArchiveExam/exam230102_101010", "..", ".", "", "a\nb"})
    EXPECT_EQ(loadArchiveDiag(name), -1) << name;

  // Full save: nothing is copied, the save fails.
  writeFile("/home/RestoreExam/file_vaisseau0", "v0");
  EXPECT_NE(saveProtoExamFile(exam.get(), "/home/ArchiveExam/exam230102_101011", SAVE_MODE_FULL), 0);
  EXPECT_FALSE(exists("/home/ArchiveExam/exam230102_101011"));
  // Here the vessel name is plain and its file is present, so the climbing name in the patient
  // card is the cause of the failure.
  auto climbing = makeExam("../exam230102_101012");
  EXPECT_NE(saveProtoExamFile(climbing.get(), "/home/ArchiveExam/exam230102_101012", SAVE_MODE_FULL), 0);
  EXPECT_FALSE(exists("/home/rep_exam230102_101012"));

  // The vessel file itself.
  Vessel& vessel = *exam->vessels[0];
  // Loading and storing both refuse the name, and the outside file keeps its text.
  EXPECT_EQ(loadImageInFile(&vessel), -1);
  EXPECT_EQ(saveImageInFile(&vessel, 0), -1);
  EXPECT_EQ(readFile("/home/secret"), "outside the archive folder");
}

TEST_F(ExamFileTest, RestoreLoadHandsTheCardsBack) {
  auto exam = makeExam();
  // An old date, so that the check for today's date proves the restore replaced it.
  exam->patient->dateExam = 19990101;
  ASSERT_EQ(saveRestoreProto(exam.get()), 0);
  // Cards of someone else, which the load must overwrite with those of the restored examination.
  std::strcpy(CurrentPatient.Name, "Other");
  std::strcpy(CurrentUser.Name, "Nobody");
  proto_current = nullptr;
  ASSERT_EQ(loadParamDoppler("saveExam"), 0);
  ASSERT_NE(proto_current, nullptr);
  EXPECT_EQ(proto_current->vessels.size(), 3u);
  EXPECT_STREQ(CurrentPatient.Name, "Doe");
  EXPECT_STREQ(CurrentUser.Name, "Smith");
  EXPECT_EQ(CurrentPatient.dateExam, todayDateExam());
  // Today's date has to reach the examination's own card as well as CurrentPatient.
  EXPECT_EQ(proto_current->patient->dateExam, todayDateExam());
  EXPECT_EQ(index_exam_current, 0);
  freeProto(proto_current);
  proto_current = nullptr;
  // A restore copy that is not an examination loads nothing.
  writeFile(FILE_RESTORE_EXAM, "garbage");
  // An unreadable restore copy gives 2, where a successful load gives 0, and proto_current stays
  // null.
  EXPECT_EQ(loadParamDoppler("saveExam"), 2);
  EXPECT_EQ(proto_current, nullptr);
}

}  // namespace
