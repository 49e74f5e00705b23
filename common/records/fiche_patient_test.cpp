/*
 * Checks the patient and user cards at three levels: the exact stored bytes, the wrapping of
 * strings and date arithmetic, and the round trip through configuration files. The byte tests
 * compare the encoder's output with a written-out layout, then decode it. The file tests write a
 * card, spoil or replace the global record, read it back and compare; some also look at the file's
 * text or put hand-written text there first. Tests that capture console output must end the
 * capture before reading the text.
 */
#include "common/records/fiche_patient.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "common/tests/temp_root.h"
#include "platform/config/pxconfig.h"

namespace {

// The width comes from the array type. Like the card fields themselves, a text that fills the
// array gets no terminating zero.
template <size_t N>
void setText(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

// A counted string keeps embedded zeros, so padding bytes take part in the comparison.
std::string bytesAt(const uint8_t* b, size_t at, size_t n) { return std::string(reinterpret_cast<const char*>(b + at), n); }
// `s` must not be longer than `n`, or the unsigned difference wraps round to a huge count.
std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), '\0'); }

// An expected run of bytes and the offset where it starts; its length is that of `bytes`.
struct Field {
  size_t at;
  std::string bytes;
};
// The stored record field by field, the fields (padding included) covering
// it end to end.
void expectLayout(const uint8_t* b, size_t size, std::initializer_list<Field> golden) {
  size_t covered = 0;
  for (const auto& f : golden) {
    EXPECT_EQ(bytesAt(b, f.at, f.bytes.size()), f.bytes) << "offset " << f.at;
    // Each entry must start where the one before ended: userName at 80 with 30 bytes makes 110 the
    // only offset accepted next. A gap, an overlap or a forgotten padding entry fails here, and a
    // missing tail fails at the final check.
    EXPECT_EQ(f.at, covered);
    covered = f.at + f.bytes.size();
  }
  EXPECT_EQ(covered, size);
}

TEST(FichePatientBytes, GoldenLayout) {
  FichePatient p{};
  setText(p.fileExam, "monit190502_101500");
  setText(p.Name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");  // fills the field: no zero
  setText(p.FirstName, "Jean");
  setText(p.userName, "Dr Who");
  p.dateExam = 20190502;
  setText(p.ReferedBy, "Ref");
  p.BirthDay = 3;
  p.BirthMonth = 12;
  p.BirthYear = 1950;
  p.sexe = 1;
  setText(p.AddressLG1, "a1");
  setText(p.AddressLG2, "a2");
  setText(p.AddressLG3, "a3");
  setText(p.AccessionNumber, "acc");
  setText(p.StudyDesc, "study");
  setText(p.IDnumber, "12345678901234567890");
  setText(p.protocolName, "TC bilateral - multigate");
  // Four different bytes, so a wrong byte order shows; little-endian gives 14 03 02 01.
  p.typeExam = 0x01020314;
  setText(p.labelRemark, "remark");
  uint8_t b[kFichePatientSize];
  // The buffer starts as 0xEE so that any byte the encoder leaves alone, padding included, fails
  // the comparison.
  std::memset(b, 0xEE, sizeof b);
  encodeFichePatient(p, b);
  // 20190502 is 0x01341526, hence 26 15 34 01 at offset 112. The run at 166 is day 3, month 12,
  // the year 1950 (0x079E) as 9e 07 00 00, and sexe 1.
  expectLayout(b, sizeof b, {
      {0, padded("monit190502_101500", 20)},
      {20, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
      {50, padded("Jean", 30)},
      {80, padded("Dr Who", 30)},
      {110, std::string(2, '\0')},
      {112, std::string("\x26\x15\x34\x01", 4)},  // 20190502
      {116, padded("Ref", 50)},
      {166, std::string("\x03\x0c\x9e\x07\x00\x00\x01", 7)},
      {173, padded("a1", 50)},
      {223, padded("a2", 50)},
      {273, padded("a3", 50)},
      {323, padded("acc", 50)},
      {373, padded("study", 50)},
      {423, "12345678901234567890"},
      {443, padded("TC bilateral - multigate", 50)},
      {493, std::string(3, '\0')},
      {496, std::string("\x14\x03\x02\x01", 4)},
      {500, padded("remark", 50)},
      {550, std::string(2, '\0')},
  });

  // `back` starts uninitialised and its padding has no defined value, so the second encoding is
  // compared rather than the structs.
  FichePatient back;
  ASSERT_TRUE(decodeFichePatient(b, sizeof b, back));
  uint8_t again[kFichePatientSize];
  encodeFichePatient(back, again);
  EXPECT_EQ(std::memcmp(b, again, sizeof b), 0);
  EXPECT_EQ(back.typeExam, 0x01020314u);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(decodeFichePatient(b, sizeof b - 1, back));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "patient record: 551 bytes instead of 552\n");
}

TEST(FicheUserBytes, GoldenLayout) {
  FicheUser u{};
  setText(u.NameSection, "user12");
  setText(u.Name, "Martin");
  setText(u.FirstName, "Claire");
  setText(u.AddressL1, "l1");
  setText(u.AddressL2, "l2");
  setText(u.AddressL3, "l3");
  setText(u.AddressL4, "l4");
  setText(u.AddressL5, "12345678901234567890123456789012345678901234567890");
  uint8_t b[kFicheUserSize];
  std::memset(b, 0xEE, sizeof b);
  encodeFicheUser(u, b);
  expectLayout(b, sizeof b, {
      {0, padded("user12", 15)}, {15, padded("Martin", 30)}, {45, padded("Claire", 30)},
      {75, padded("l1", 50)},    {125, padded("l2", 50)},    {175, padded("l3", 50)},
      {225, padded("l4", 50)},   {275, "12345678901234567890123456789012345678901234567890"},
  });
  FicheUser back;
  ASSERT_TRUE(decodeFicheUser(b, sizeof b, back));
  // This record has no padding, so the structs can be compared directly.
  EXPECT_EQ(std::memcmp(&back, &u, sizeof u), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(decodeFicheUser(b, 324, back));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "user record: 324 bytes instead of 325\n");
}

TEST(WrappedStrings, RoundTripAndHandTypedValues) {
  // Text as it stands in a file, and what unwrapping must give. The first two rows are properly
  // wrapped; the others are values typed by hand, with one star, a star at the wrong end, or
  // nothing.
  struct Case { const char* in; const char* unwrapped; } cases[] = {
      {"*  Dupont *", "  Dupont "}, {"**", ""}, {"Dupont", "Dupont"}, {"*Dupont", "Dupont"},
      {"Dupont*", "Dupont*"},       {"*", ""},  {"", ""},
  };
  char buf[kWrapBufferSize];
  // One buffer serves all cases, so a shorter result after a longer one also shows that the old
  // text is gone.
  for (const auto& c : cases) EXPECT_STREQ(getUnlimitedString(buf, c.in), c.unwrapped) << c.in;
  char wrapped[kWrapBufferSize];
  EXPECT_STREQ(getLimitedString(wrapped, "  Dupont "), "*  Dupont *");
  EXPECT_STREQ(getUnlimitedString(buf, wrapped), "  Dupont ");
  // A source too long for the buffer is cut, never overflows.
  std::string huge(1000, 'x');
  getLimitedString(wrapped, huge.c_str());
  // 397 characters and two stars make 399, which leaves one byte for the zero.
  EXPECT_EQ(std::strlen(wrapped), kWrapBufferSize - 1);
}

TEST(PatientDates, SplitBirthKeyAndAge) {
  FichePatient p{};
  p.dateExam = 20190502;
  uint8_t d, m;
  uint32_t y;
  getSeparateDateExam(&p, &d, &m, &y);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(y, 2019u);
  EXPECT_EQ(getBirthDate(3, 3, 1950), 19500303);
  // Born on 3 March 1950: the day before the birthday in 2020 still gives 69, and the day itself
  // 70. On 1 January 2021 the difference of years is 71, less one because the birthday is still to
  // come.
  struct Case { const char* today; int age; } cases[] = {
      {"2020-03-02", 69}, {"2020-03-03", 70}, {"2021-01-01", 70}};
  for (const auto& c : cases) {
    std::tm t{};
    strptime(c.today, "%Y-%m-%d", &t);
    // The age is reckoned in UTC, so the date is converted with timegm; mktime would bring in the
    // local time zone and could move the day.
    EXPECT_EQ(getAgePatientAt(3, 3, 1950, timegm(&t)), c.age) << c.today;
  }
}

class PatientFiles : public TempRootTest {};

TEST_F(PatientFiles, PatientRoundTripKeepsBlanksAndCutsToFieldWidth) {
  FichePatient p{};
  setText(p.Name, "  Dupont ");
  setText(p.FirstName, "Anne-Marie");
  setText(p.IDnumber, "ID-1");
  setText(p.AddressLG1, "1 rue du Port");
  setText(p.ReferedBy, "Dr Long");
  p.BirthDay = 3;
  p.BirthMonth = 3;
  p.BirthYear = 1950;
  p.sexe = 1;
  p.typeExam = 2;                   // not written
  setText(p.protocolName, "proto");  // not written
  writeFichePatient(&p);
  // The filler shows that reading clears the whole record: fields with no key in the file, such as
  // fileExam, must come back as zero.
  std::memset(&CurrentPatient, 0x55, sizeof CurrentPatient);
  ASSERT_EQ(readFichePatient(), 0);
  // A reference, so the checks after the second read below see the new values.
  const FichePatient& r = CurrentPatient;
  EXPECT_STREQ(r.Name, "  Dupont ");
  EXPECT_STREQ(r.FirstName, "Anne-Marie");
  EXPECT_STREQ(r.AddressLG1, "1 rue du Port");
  EXPECT_STREQ(r.ReferedBy, "Dr Long");
  EXPECT_STREQ(r.IDnumber, "ID-1");
  EXPECT_EQ(r.BirthDay, 3);
  EXPECT_EQ(r.BirthYear, 1950u);
  EXPECT_EQ(r.sexe, 1);
  EXPECT_EQ(r.typeExam, 0u);
  EXPECT_EQ(r.protocolName[0], 0);
  EXPECT_EQ(r.fileExam[0], 0);

  // The patient-card program's keys survive; long values are cut to the field.
  ASSERT_TRUE(PxConfigOpen("/home/config/patient.cfg", PXCONFIG_WRITE));
  PxConfigWriteString("patient", "typeExam", PXCONFIG_FMT_STRING, "20");
  PxConfigWriteString("patient", "protocolName", PXCONFIG_FMT_STRING, "*TC monolateral*");
  // 36 characters and two stars make 38, within the 40 that are read, so the cut to 30 is made by
  // the field width.
  PxConfigWriteString("patient", "Name", PXCONFIG_FMT_STRING, "*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789*");
  PxConfigClose();
  ASSERT_EQ(readFichePatient(), 0);
  EXPECT_EQ(r.typeExam, 20u);
  EXPECT_STREQ(r.protocolName, "TC monolateral");
  // The name fills its field without a zero, so it is compared by length; a plain string
  // comparison would run on into FirstName.
  EXPECT_EQ(std::string(r.Name, 30), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  EXPECT_EQ(r.FirstName[0], 'A');  // the next field is intact
}

// A text field of a card and the key it is kept under (its own name).
struct TextKey {
  // `field` points into a particular card, which must outlive the entry.
  const char* key;
  char* field;
  size_t width;
};
// The key's text is made from the member's name, so this fits only keys spelled like their field.
#define TEXT_KEY(card, f) TextKey{#f, (card).f, sizeof (card).f}

// Each field filled with "<prefix><key>".
void fillKeys(std::initializer_list<TextKey> keys, const char* prefix) {
  // Each value contains its own key, so two fields swapped in writing or reading cannot pass for
  // each other.
  for (const auto& k : keys) std::snprintf(k.field, k.width, "%s%s", prefix, k.key);
}

// Each key written as "<key> = *<prefix><key>*" in `text`, and read back into
// its own field of `read`, a card of the type `card` is.
template <typename Card>
void expectKeys(std::initializer_list<TextKey> keys, const char* prefix, const std::string& text, const Card& card,
                const Card& read) {
  for (const auto& k : keys) {
    const std::string value = std::string(prefix) + k.key;
    // The closing star and line end pin down the whole value. "Name" cannot match inside the
    // FirstName line, because the value after it differs.
    EXPECT_NE(text.find(std::string(k.key) + " = *" + value + "*\n"), std::string::npos) << text;
    // `k.field` points into `card`; its distance from the start finds the same field in `read`.
    // This is why both must be of one type.
    const size_t at = static_cast<size_t>(k.field - reinterpret_cast<const char*>(&card));
    // The string ends at the first zero, which is there because the values made by fillKeys are
    // shorter than their fields.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&read) + at), value) << k.key;
  }
}

// Each text key of the cards under its own name in the file, and read back
// into its own field, wherever a card is kept.
TEST_F(PatientFiles, EveryTextKeyWrittenUnderItsNameAndReadBackIntoItsField) {
  FichePatient p{};
  // NameSection is missing from the user's list further down because it is stored without stars,
  // which expectKeys would not match.
  const auto patientKeys = {TEXT_KEY(p, Name),      TEXT_KEY(p, FirstName),       TEXT_KEY(p, AddressLG1),
                            TEXT_KEY(p, AddressLG2), TEXT_KEY(p, AddressLG3),      TEXT_KEY(p, AccessionNumber),
                            TEXT_KEY(p, StudyDesc),  TEXT_KEY(p, IDnumber),        TEXT_KEY(p, labelRemark),
                            TEXT_KEY(p, ReferedBy)};
  fillKeys(patientKeys, "p-");
  writeFichePatient(&p);
  ASSERT_EQ(readFichePatient(), 0);
  expectKeys(patientKeys, "p-", readBytes(dev("/home/config/patient.cfg")), p, CurrentPatient);

  // The settings file's section "User", and the user's own section of a user list.
  FicheUser u{};
  setText(u.NameSection, "user7");
  const auto userKeys = {TEXT_KEY(u, Name), TEXT_KEY(u, FirstName), TEXT_KEY(u, AddressL1), TEXT_KEY(u, AddressL2),
                         TEXT_KEY(u, AddressL3), TEXT_KEY(u, AddressL4), TEXT_KEY(u, AddressL5)};
  fillKeys(userKeys, "u-");
  writeUserInFileInit(&u);
  ASSERT_TRUE(PxConfigOpen("/home/config/user.cfg", PXCONFIG_CREATE));
  // The result is that of the last key written, here 1 for success.
  EXPECT_EQ(writeUserSection(&u), 1);
  PxConfigClose();
  // Reading the user prints a line; it is captured only to keep it out of the test output.
  testing::internal::CaptureStdout();
  ASSERT_EQ(readUserInFileInit(), 0);
  testing::internal::GetCapturedStdout();
  expectKeys(userKeys, "u-", readBytes(dev("/home/config/fileInit.cfg")), u, CurrentUser);
  ASSERT_TRUE(PxConfigOpen("/home/config/user.cfg", PXCONFIG_READ));
  FicheUser* listed = readUserSection("user7");
  PxConfigClose();
  ASSERT_NE(listed, nullptr);
  expectKeys(userKeys, "u-", readBytes(dev("/home/config/user.cfg")), u, *listed);
  // The record came from calloc, so it is given back with free, not delete.
  std::free(listed);
}

TEST_F(PatientFiles, MissingNameOrFileGivesMinusOne) {
  setText(CurrentPatient.Name, "kept");
  EXPECT_EQ(readFichePatient(), -1);  // no file: record unchanged
  EXPECT_STREQ(CurrentPatient.Name, "kept");

  // The first name is present but empty between its stars, which counts as missing. Reading stops
  // there, so BirthYear is not taken over and the expected record holds the last name alone.
  writeBytes(dev("/home/config/patient.cfg"), "[patient]\nName = *Durand*\nFirstName = **\nBirthYear = 1950\n");
  EXPECT_EQ(readFichePatient(), -1);
  FichePatient expected{};
  setText(expected.Name, "Durand");
  EXPECT_EQ(std::memcmp(&CurrentPatient, &expected, sizeof expected), 0);
}

TEST_F(PatientFiles, UserInSettingsFileKeepsOtherSections) {
  writeBytes(dev("/home/config/fileInit.cfg"), "[Doppler]\nSound_value = 9\n[Print]\nPrintMode = yes\n");
  FicheUser u{};
  // 15 characters fill the field, leaving no room for a zero; the section name must still be
  // written and read whole.
  setText(u.NameSection, "user123456789AB");  // full width
  setText(u.Name, " Martin");
  setText(u.FirstName, "Claire");
  setText(u.AddressL5, "12345678901234567890123456789012345678901234567890");
  writeUserInFileInit(&u);
  std::memset(&CurrentUser, 0x55, sizeof CurrentUser);
  testing::internal::CaptureStdout();
  ASSERT_EQ(readUserInFileInit(), 0);
  // Two blanks: one from the message, one that belongs to the name.
  EXPECT_NE(testing::internal::GetCapturedStdout().find("userName =  Martin"), std::string::npos);
  EXPECT_EQ(std::string(CurrentUser.NameSection, 15), "user123456789AB");
  EXPECT_STREQ(CurrentUser.Name, " Martin");
  EXPECT_STREQ(CurrentUser.FirstName, "Claire");
  // The address fills all 50 bytes, but the reader clears the last one, so only the first 49 can
  // match.
  EXPECT_EQ(std::string(CurrentUser.AddressL5, 49), std::string(u.AddressL5, 49));
  EXPECT_EQ(CurrentUser.AddressL5[49], 0);  // last byte of the record stays zero

  std::string text = readBytes(dev("/home/config/fileInit.cfg"));
  // rfind from position 0 succeeds only when the text begins with this, so the old sections must
  // still stand first and unchanged.
  EXPECT_EQ(text.rfind("[Doppler]\nSound_value = 9\n[Print]\nPrintMode = yes\n", 0), 0u) << text;
  EXPECT_NE(text.find("NameSection = user123456789AB\n"), std::string::npos) << text;

  // Without the file the read must fail, and the user read earlier must be gone rather than kept.
  std::filesystem::remove(dev("/home/config/fileInit.cfg"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(readUserInFileInit(), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Open fileInit.cfg for read Error!!!!"), std::string::npos);
  EXPECT_EQ(CurrentUser.Name[0], 0);
  // Writing creates the file when it is missing.
  testing::internal::CaptureStdout();
  writeUserInFileInit(&u);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Create new fileInit.cfg ... "), std::string::npos);
  EXPECT_EQ(readUserInFileInit(), 0);
  EXPECT_STREQ(CurrentUser.FirstName, "Claire");
}

TEST_F(PatientFiles, UserListSections) {
  ASSERT_TRUE(PxConfigOpen("/home/config/user.cfg", PXCONFIG_CREATE));
  FicheUser a{}, b{};
  setText(a.NameSection, "user1");
  setText(a.Name, "Alpha");
  setText(b.NameSection, "user2");
  // An empty name is still written, as "**". The key therefore exists and the section is read,
  // unlike "user3", which has no key and gives nullptr.
  setText(b.Name, "");
  setText(b.AddressL2, " two ");
  EXPECT_EQ(writeUserSection(&a), 1);
  EXPECT_EQ(writeUserSection(&b), 1);
  PxConfigClose();

  ASSERT_TRUE(PxConfigOpen("/home/config/user.cfg", PXCONFIG_READ));
  // Several sections can be read from one opened file, and each result is a separate record to
  // free.
  FicheUser* ra = readUserSection("user1");
  FicheUser* rb = readUserSection("user2");
  FicheUser* none = readUserSection("user3");
  PxConfigClose();
  ASSERT_TRUE(ra && rb);
  EXPECT_EQ(none, nullptr);
  EXPECT_STREQ(ra->Name, "Alpha");
  EXPECT_STREQ(ra->NameSection, "user1");
  EXPECT_STREQ(rb->Name, "");
  EXPECT_STREQ(rb->AddressL2, " two ");
  std::free(ra);
  std::free(rb);
}

}  // namespace
