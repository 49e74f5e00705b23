/*
 * Checks the archive writer and reader against each other and against fixed byte offsets. A sample
 * archive is built in memory, written to a file under the temporary root and taken back as a byte
 * string, which a test inspects, cuts or patches before reading it again. Offsets add up from the
 * front: 556 bytes up to the user card or an optional preview section, 325 more to the type word,
 * then the configuration and the monitoring or snapshot block. The letter is global state beside
 * the archive object, so it has to be freed between a write and the read that follows.
 */
#include "common/archive/archive_file.h"

#include <cstring>
#include <string>

#include "common/archive/jpeg_page.h"
#include "common/archive/letter.h"
#include "common/records/byte_codec.h"
#include "common/tests/temp_root.h"
#include "platform/gui/pt_types.h"

namespace {

using records::getU32;

// Both helpers, write() and read(), use the same path, so a later call replaces the file of an
// earlier one; a test keeps what it needs as a string.
class ArchiveFileTest : public TempRootTest {
 protected:
  // The letter lives in globals that outlast the fixture object. Without this call a letter read
  // by one test would still be there when the next test writes its archive.
  void TearDown() override {
    freeLetter();
    TempRootTest::TearDown();
  }
  // Builds a monitoring archive with T values in each trend curve. T may be 0, which the snapshot
  // tests use as a base before they change the mode.
  static ArchiveMonitoring monitoring(int T) {
    ArchiveMonitoring a;
    std::strcpy(a.patient.fileExam, "monit261212_101500");
    std::strcpy(a.patient.Name, "Martin");
    a.patient.typeExam = 2;
    std::strcpy(a.user.Name, "Durand");
    // The mode decides which optional parts the configuration block has. kConfigSize holds for
    // this layout, so another flag here would shift every offset after the configuration.
    a.mode = CONFIG_MODE_CURRENT_LAYOUT | CONFIG_MODE_MONITORING;
    a.config.mode_widget = 1;
    a.config.num_config = 2;
    // These are the values that the configuration reader puts in place of zeros (20, 100, 6 and
    // 6), so a read gives back what was written.
    a.config.paramSpectre.threshold = 20;
    a.config.paramSpectre.word16 = 100;
    a.config.paramSpectre.modeMGain[0] = a.config.paramSpectre.modeMGain[1] = 6;
    ParamMonitoring& p = a.monitoring;
    p.nb_col_env = 200 * T;
    p.val_time_current = 200 * T;
    p.current_time = T;
    p.trend_speed = 2;
    p.num_last_colonne = 11999;
    for (int k = 0; k < 4; ++k) {
      p.tab_trend[k].resize(size_t(T));
      // The value tells its own curve and position: curve 3 at t = 49 holds 3049, so swapped
      // curves or a shifted index show up.
      for (int t = 0; t < T; ++t) p.tab_trend[k][size_t(t)] = float(k * 1000 + t);
    }
    p.tab_embole.resize(size_t(T));
    for (int t = 0; t < T; ++t) p.tab_embole[size_t(t)] = uint32_t(t / 2);
    p.nb_tot_embole = 5;
    // The one nonzero class count sits in the last class, on the left side, so its offset checks
    // both the class index and the order of the two sides.
    p.tab_nb_embole_L[7] = 9;
    p.nb_embole_max = 40;
    ArchiveEvent embolus;
    embolus.type = EVENT_EMBOLE;
    embolus.time = 1234;
    embolus.number = 0;
    embolus.detail[0] = 1;
    // The last of the 36 detail bytes that an embolus takes in the file; a record cut short would
    // lose it.
    embolus.detail[35] = 0x35;
    ArchiveEvent marker;
    marker.type = EVENT_MARKER;
    marker.time = 5678;
    marker.number = 1;
    // Copies four bytes so that the terminating null goes along and the field can be compared as a
    // string after the read.
    std::memcpy(marker.detail + 4, "---", 4);
    p.events = {embolus, marker};
    p.num_current_event = 1;
    p.nb_buffer_file = 3;
    p.mode_record_event = 1;
    std::strcpy(a.name_config, "Carotids");
    a.time = 101500;
    return a;
  }
  std::string path() { return dev("/tmp/archive"); }
  // Returns the bytes of the file whether or not the write succeeded; a test that cares about the
  // outcome passes result. A null preview means that no preview section is written.
  std::string write(const ArchiveMonitoring& a, const PictureWriter* preview, int* result = nullptr) {
    FILE* f = fopen(path().c_str(), "w+b");
    int r = writeArchiveFile(f, a, preview);
    if (result) *result = r;
    fclose(f);
    return readBytes(path());
  }
  // Puts the given bytes on disk first, so patched or shortened copies go through the same reader
  // as a real file. A letter in the bytes ends up in the globals, not in the archive object.
  int read(const std::string& bytes, ArchiveMonitoring* a) {
    writeBytes(path(), bytes);
    FILE* f = fopen(path().c_str(), "rb");
    int r = readArchiveFile(f, a);
    fclose(f);
    return r;
  }
  static const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
  // Size of the configuration block of the sample (current layout, no input slots).
  static constexpr size_t kConfigSize = 8 + 4 * 184 + 4 + 4 * 172 + 12 + 44 + 4 + 68;
};

// Pins the layout byte by byte, so a change made alike in writer and reader, which a round trip
// would miss, still fails here.
TEST_F(ArchiveFileTest, GoldenLayoutWithPreviewSection) {
  const int T = 3;
  const std::string jpeg = "\xFF\xD8 fake picture \xFF\xD9";
  PictureWriter preview = [&](FILE* f) { return fwrite(jpeg.data(), 1, jpeg.size(), f) == jpeg.size() ? 0 : -1; };
  int result = -1;
  std::string s = write(monitoring(T), &preview, &result);
  ASSERT_EQ(result, 0);
  const uint8_t* b = u8(s);
  EXPECT_EQ(getU32(b, 0), 0x03010002u);
  EXPECT_EQ(std::memcmp(b + 4, "monit261212_101500", 18), 0);
  // Preview section at 556.
  EXPECT_EQ(std::memcmp(b + 556, "TAG\0", 4), 0);
  EXPECT_EQ(getU32(b, 560), 0x400u);
  // The section length counts the page word and the size word as well as the picture: 18 bytes of
  // picture give 26.
  EXPECT_EQ(getU32(b, 564), jpeg.size() + 8);
  EXPECT_EQ(getU32(b, 568), 0u);  // page 0, type 0
  EXPECT_EQ(getU32(b, 572), jpeg.size());
  EXPECT_EQ(std::string(s, 576, jpeg.size()), jpeg);
  const size_t user = 576 + jpeg.size();
  EXPECT_EQ(std::memcmp(b + user + 15, "Durand", 6), 0);
  EXPECT_EQ(getU32(b, user + 325), 0x1000002u);
  // kConfigSize adds up to 1564, so with the 18-byte picture the user card starts at 594 and the
  // parameter block at 594 + 325 + 4 + 1564 = 2487.
  const size_t pm = user + 325 + 4 + kConfigSize;
  EXPECT_EQ(getU32(b, pm + 0), 600u);   // nb_col_env
  EXPECT_EQ(getU32(b, pm + 8), 3u);     // T
  EXPECT_EQ(getU32(b, pm + 20), 2u);    // trend_speed
  float f;
  // The curves lie one after the other, T floats each. Curve 1 therefore starts T floats in, and
  // its second 2 holds 1 * 1000 + 2.
  std::memcpy(&f, b + pm + 36 + 4 * (T + 2), 4);  // curve 1, second 2
  EXPECT_EQ(f, 1002.0f);
  EXPECT_EQ(getU32(b, pm + 36 + 16 * T), 5u);                 // nb_tot_embole
  // Each class takes eight bytes, right count first and left count four bytes later.
  EXPECT_EQ(getU32(b, pm + 48 + 16 * T + 7 * 8 + 4), 9u);     // left class 7
  EXPECT_EQ(getU32(b, pm + 112 + 16 * T), 40u);               // nb_embole_max
  EXPECT_EQ(getU32(b, pm + 116 + 16 * T + 8), 1u);            // tab_embole[2]
  EXPECT_EQ(getU32(b, pm + 120 + 20 * T), 2u);                // nb_event
  // The four curves and the emboli trend take 20 bytes per second together, so with T = 3 the
  // events begin 188 bytes into the block.
  const size_t ev = pm + 128 + 20 * T;
  EXPECT_EQ(getU32(b, ev), 1u);
  EXPECT_EQ(getU32(b, ev + 4), 1234u);
  EXPECT_EQ(getU32(b, ev + 12), 0u);  // detail slot
  EXPECT_EQ(b[ev + 16 + 35], 0x35);
  // Events differ in length: 16 bytes of header and 36 of detail for an embolus, so the marker
  // starts 52 bytes on, and its own 48 bytes lead to the tail.
  EXPECT_EQ(getU32(b, ev + 52), 3u);  // the marker, 32-byte detail
  const size_t tail = ev + 52 + 16 + 32;
  EXPECT_EQ(getU32(b, tail), 3u);       // nb_buffer_file
  EXPECT_EQ(getU32(b, tail + 8), 1u);   // mode_record_event
  EXPECT_EQ(std::string(s, tail + 12, 16), std::string(16, '\0'));
  EXPECT_EQ(std::memcmp(b + tail + 28, "Carotids", 9), 0);
  EXPECT_EQ(getU32(b, tail + 28 + 52), 101500u);
  EXPECT_EQ(std::string(s, tail + 28 + 56, 44), std::string(44, '\0'));
  EXPECT_EQ(getU32(b, tail + 28 + 100), 0u);  // no letter
  EXPECT_EQ(s.size(), tail + 28 + 104);
}

// Takes an archive through writer and reader with a picture made by the JPEG encoder and a letter
// attached, and has an outside decoder open the picture.
TEST_F(ArchiveFileTest, MonitoringRoundTripWithRealPreviewAndLetter) {
  PictureWriter preview = [](FILE* f) {
    // Red grows with x and blue with y. The factors keep both within a byte: 63 * 4 = 252 and 47 *
    // 5 = 235.
    return writeJPEG(f, 64, 48, [](int x, int y) { return uint32_t(x * 4) << 16 | uint32_t(y * 5); }, 85);
  };
  setLetterText("Normal.");
  // The segment covers all seven characters of the text.
  appendSegLetter(0, 7, LetterAttrs{const_cast<char*>("helv12"), 1, 2, 3, 4});
  std::string bytes = write(monitoring(50), &preview);
  // With the globals emptied, the letter found after the read can only have come from the file.
  freeLetter();
  // The preview is a JPEG that the decoder takes.
  uint32_t jpeg_size = getU32(u8(bytes), 572);
  std::string jpg = dev("/tmp/preview.jpg");
  writeBytes(jpg, bytes.substr(576, jpeg_size));
  int status = -1;
  std::string ppm = run("djpeg -pnm '" + jpg + "' 2>/dev/null", &status);
  EXPECT_EQ(status, 0);
  // Searching from position 0 only makes this a prefix test: the decoded picture must start with a
  // PPM header of 64 by 48.
  EXPECT_EQ(ppm.rfind("P6\n64 48\n", 0), 0u);

  ArchiveMonitoring a;
  ASSERT_EQ(read(bytes, &a), 0);
  EXPECT_STREQ(a.patient.Name, "Martin");
  EXPECT_STREQ(a.user.Name, "Durand");
  EXPECT_EQ(a.type(), 2);
  EXPECT_EQ(a.config.num_config, 2);
  EXPECT_EQ(a.monitoring.trend_time(), 50);
  EXPECT_EQ(a.monitoring.tab_trend[3][49], 3049.0f);
  // The sample stores t / 2 in whole numbers, so second 49 holds 24.
  EXPECT_EQ(a.monitoring.tab_embole[49], 24u);
  ASSERT_EQ(a.monitoring.events.size(), 2u);
  EXPECT_EQ(a.monitoring.events[1].type, uint32_t(EVENT_MARKER));
  EXPECT_STREQ(reinterpret_cast<const char*>(a.monitoring.events[1].detail + 4), "---");
  EXPECT_EQ(a.monitoring.events[0].detail[35], 0x35);
  EXPECT_EQ(a.monitoring.nb_buffer_file, 3);
  EXPECT_STREQ(a.name_config, "Carotids");
  EXPECT_EQ(a.time, 101500);
  ASSERT_NE(text_letter, nullptr);
  EXPECT_STREQ(text_letter, "Normal.");
  ASSERT_NE(first_seg, nullptr);
  EXPECT_STREQ(first_seg->attrs.font, "helv12");
}

TEST_F(ArchiveFileTest, ArchiveWithoutPreviewReadsTheSame) {
  std::string bytes = write(monitoring(4), nullptr);
  EXPECT_EQ(getU32(u8(bytes), 0), 0x03010002u);  // the flag says a preview may follow
  ArchiveMonitoring a;
  ASSERT_EQ(read(bytes, &a), 0);
  EXPECT_STREQ(a.user.Name, "Durand");
  EXPECT_EQ(a.monitoring.trend_time(), 4);
}

// A preview that cannot be made (a broken picture tool) costs only the
// preview: its half-written section is cut away and the archive is saved.
TEST_F(ArchiveFileTest, FailedPreviewIsDroppedAndTheArchiveSaved) {
  PictureWriter broken = [](FILE* f) {
    fwrite("\xFF\xD8 half a pic", 1, 12, f);
    return -1;
  };
  int result = -1;
  const std::string with = write(monitoring(4), &broken, &result);
  EXPECT_EQ(result, 0);
  // Equality with an archive written without a preview shows that the section header went away
  // too, not just the picture bytes.
  EXPECT_EQ(with, write(monitoring(4), nullptr));
  ArchiveMonitoring a;
  ASSERT_EQ(read(with, &a), 0);
  EXPECT_STREQ(a.user.Name, "Durand");
  EXPECT_EQ(a.monitoring.trend_time(), 4);
}

// A snapshot archive has a size word, a 56-byte image header and the pixels where a monitoring
// archive has its parameter block.
TEST_F(ArchiveFileTest, SnapshotRoundTripHasPictureAndNoParameterBlock) {
  ArchiveMonitoring a = monitoring(0);
  a.mode = CONFIG_MODE_CURRENT_LAYOUT | CONFIG_MODE_SNAPSHOT;
  PhImage_t img{};
  img.type = Pg_IMAGE_DIRECT_8888;
  img.bpl = 3 * 4;
  img.size = {3, 2};
  uint32_t pixels[6] = {1, 2, 3, 0xFF0000, 0x00FF00, 0x0000FF};
  img.image = reinterpret_cast<char*>(pixels);
  // The archive only borrows img, whose pixels lie on the stack. That is why releaseArchive is
  // called for the archives that were read and not for this one.
  a.snapshot = &img;
  a.snapshotSize = 1000;
  std::string bytes = write(a, nullptr);
  const size_t block = 556 + 325 + 4 + kConfigSize;
  EXPECT_EQ(getU32(u8(bytes), block), 1000u);
  EXPECT_EQ(getU32(u8(bytes), block + 4), uint32_t(Pg_IMAGE_DIRECT_8888));
  EXPECT_EQ(getU32(u8(bytes), block + 4 + 8), 12u);  // bytes per line at header byte 8
  EXPECT_EQ(records::getU16(u8(bytes), block + 4 + 14), 2u);  // height at header byte 14
  // The pointer slot is written as zero, so no address of the writing process gets into the file.
  EXPECT_EQ(getU32(u8(bytes), block + 4 + 52), 0u);  // pixel pointer slot
  EXPECT_EQ(getU32(u8(bytes), block + 60 + 20), 0x0000FFu);
  // After the header come 2 lines of 12 bytes, then 104 bytes of name, time, zeros and letter
  // word.
  EXPECT_EQ(bytes.size(), block + 60 + 24 + 104);

  ArchiveMonitoring back;
  ASSERT_EQ(read(bytes, &back), 0);
  EXPECT_EQ(back.type(), 3);
  ASSERT_NE(back.snapshot, nullptr);
  EXPECT_EQ(back.snapshotSize, 1000u);
  EXPECT_EQ(back.snapshot->size.w, 3);
  EXPECT_EQ(std::memcmp(back.snapshot->image, pixels, sizeof pixels), 0);
  releaseArchive(&back);

  // A header with no lines has no pixel bytes.
  img.size.h = 0;
  // The archive still points at img, so the changed height reaches this second write.
  bytes = write(a, nullptr);
  ArchiveMonitoring empty;
  ASSERT_EQ(read(bytes, &empty), 0);
  EXPECT_EQ(empty.snapshot->size.h, 0);
  releaseArchive(&empty);
}

// Each case damages one spot of a good archive, either by cutting the file there or by overwriting
// one 32-bit word, and expects the read to fail.
TEST_F(ArchiveFileTest, MalformedArchivesAreRefused) {
  const std::string good = write(monitoring(3), nullptr);
  // No preview here, so the user card directly follows the 556 bytes. With T = 3 the total of
  // emboli is at pm + 84, the class counts start at pm + 96 and the emboli trend at pm + 164.
  const size_t pm = 556 + 325 + 4 + kConfigSize;
  const size_t ev_count = pm + 120 + 20 * 3;
  ArchiveMonitoring snap = monitoring(0);
  snap.mode = CONFIG_MODE_CURRENT_LAYOUT | CONFIG_MODE_SNAPSHOT;
  PhImage_t img{};
  img.type = Pg_IMAGE_DIRECT_8888;
  // Two pixels of four bytes fill a line exactly, so a patched line length of 4 is too short for
  // the width.
  img.bpl = 8;
  img.size = {2, 2};
  uint32_t px[4] = {};
  img.image = reinterpret_cast<char*>(px);
  snap.snapshot = &img;
  const std::string snapshot = write(snap, nullptr);
  struct Case {
    const char* what;
    const std::string* base;
    // Byte offset of the patched word, or the length the file is cut to when cut is set; value is
    // then unused.
    size_t at;
    uint32_t value;
    bool cut;
  };
  // Several cases sit next to a limit: a trend of 21601 is one over the longest, while 21600
  // passes that limit but needs more bytes than the file has. In the tall snapshot 0x7FFF0002
  // covers two 16-bit fields, leaving the width at 2 and making the height 32767.
  const Case cases[] = {
      {"empty file", &good, 0, 0, true},
      {"cut in the patient card", &good, 300, 0, true},
      {"cut in the user card", &good, 700, 0, true},
      {"cut in the configuration", &good, 1200, 0, true},
      {"cut in the trend curves", &good, pm + 50, 0, true},
      {"cut in the event list", &good, ev_count + 20, 0, true},
      {"cut before the configuration name", &good, good.size() - 110, 0, true},
      {"unknown archive type", &good, 556 + 325, 0x1000005, false},
      {"trend length beyond 6 hours", &good, pm + 8, 21601, false},
      {"negative trend length", &good, pm + 8, 0xFFFFFFFF, false},
      {"trend length beyond the file", &good, pm + 8, 21600, false},
      {"trend step 0", &good, pm + 20, 0, false},
      {"ring position beyond the ring", &good, pm + 28, 12000, false},
      {"1001 events", &good, ev_count, 1001, false},
      {"more events than the file holds", &good, ev_count, 900, false},
      {"negative event count", &good, ev_count, 0xFFFFFFFF, false},
      {"total of emboli beyond a recording", &good, pm + 84, uint32_t(kMaxArchiveEmboli) + 1, false},
      {"negative emboli count of a side", &good, pm + 88, 0xFFFFFFFF, false},
      {"class count that overflowed the histogram scale", &good, pm + 96 + 8, 1342177281, false},
      {"last class count beyond a recording", &good, pm + 156, 0x7FFFFFFF, false},
      {"emboli trend beyond a recording", &good, pm + 164, 0x80000000, false},
      {"snapshot lines shorter than the width", &snapshot, pm + 4 + 8, 4, false},
      {"snapshot taller than the file", &snapshot, pm + 4 + 12, 0x7FFF0002, false},
      {"snapshot of an unknown pixel type", &snapshot, pm + 4, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = *c.base;
    if (c.cut)
      bytes.resize(c.at);
    else
      records::putU32(reinterpret_cast<uint8_t*>(bytes.data()), c.at, c.value);
    ArchiveMonitoring a;
    EXPECT_EQ(read(bytes, &a), -1);
    // Runs after a refused read as well, so a failed read must leave the object in a state that
    // can be released.
    releaseArchive(&a);
  }
}

// The largest counts a recording can hold are read as they are.
TEST_F(ArchiveFileTest, LargestEmboliCountsAreRead) {
  std::string bytes = write(monitoring(3), nullptr);
  const size_t pm = 556 + 325 + 4 + kConfigSize;
  // With T = 3 these are the total, the count of one side, the right count of class 1 and the
  // first value of the emboli trend. The refused cases go past the same limit in the total and the
  // trend.
  for (size_t at : {pm + 84, pm + 88, pm + 96 + 8, pm + 164})
    records::putU32(reinterpret_cast<uint8_t*>(bytes.data()), at, uint32_t(kMaxArchiveEmboli));
  ArchiveMonitoring a;
  ASSERT_EQ(read(bytes, &a), 0);
  EXPECT_EQ(a.monitoring.nb_tot_embole, kMaxArchiveEmboli);
  EXPECT_EQ(a.monitoring.tab_nb_embole_R[1], kMaxArchiveEmboli);
  EXPECT_EQ(a.monitoring.tab_embole[0], uint32_t(kMaxArchiveEmboli));
  releaseArchive(&a);
}

// Bytes after the last record, with or without a letter, are a damaged file;
// the last records end the file exactly.
TEST_F(ArchiveFileTest, TrailingBytesAreRefused) {
  // Ends with a zero letter word. Cutting those four bytes off is accepted too, as the second case
  // shows.
  const std::string none = write(monitoring(2), nullptr);
  setLetterText("Some letter text");
  ASSERT_TRUE(appendSegLetter(0, 4, LetterAttrs{}));
  const std::string letter = write(monitoring(2), nullptr);
  freeLetter();
  struct Case {
    const char* what;
    std::string bytes;
    int result;
  };
  const Case cases[] = {
      {"no letter", none, 0},
      {"no letter word at all", none.substr(0, none.size() - 4), 0},
      {"no letter, trailing bytes", none + "junk", -1},
      {"letter", letter, 0},
      {"letter, trailing bytes", letter + std::string(40, '\0'), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArchiveMonitoring a;
    EXPECT_EQ(read(c.bytes, &a), c.result);
    releaseArchive(&a);
    // A case that reads a letter fills the globals, so they are emptied before the next case.
    freeLetter();
  }
}

TEST_F(ArchiveFileTest, CutLetterIsLeftOutAndTheArchiveKept) {
  setLetterText("Some letter text");
  std::string bytes = write(monitoring(2), nullptr);
  freeLetter();
  // Five bytes less ends the file inside the letter. Unlike trailing bytes this is no reason to
  // refuse: the read succeeds and leaves no letter behind.
  bytes.resize(bytes.size() - 5);
  ArchiveMonitoring a;
  ASSERT_EQ(read(bytes, &a), 0);
  EXPECT_EQ(text_letter, nullptr);
  EXPECT_EQ(a.monitoring.trend_time(), 2);
}

TEST_F(ArchiveFileTest, FullDiskIsAFailedWriteAtEveryBufferSize) {
  for (int buffered : {0, 1}) {
    FILE* f = fopen("/dev/full", "wb");
    ASSERT_NE(f, nullptr);
    if (!buffered) setvbuf(f, nullptr, _IONBF, 0);
    // 21600 seconds at 20 bytes each make 432000 bytes of trends, far more than a stdio buffer
    // usually holds.
    int r = writeArchiveFile(f, monitoring(21600), nullptr);
    bool flushed = fflush(f) == 0;
    // Unbuffered the item fails at once; buffered the flush does.
    EXPECT_TRUE(r == -1 || !flushed);
    fclose(f);
  }
}

}  // namespace
