/*
 * Moves the patient and user records between memory, fixed-size byte images and sectioned
 * configuration files. Lists of keys or offsets are generic lambdas that hand each field to a
 * callback, so both directions share one list. Free text is wrapped by getLimitedString on its way
 * to a file; on the way back getUnlimitedString unwraps it and setField cuts it to the field. The
 * configuration calls act on the file currently open, so they must come between PxConfigOpen and
 * PxConfigClose; writeUserSection and readUserSection leave both to their caller.
 */
#include "common/records/fiche_patient.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/records/byte_codec.h"
#include "platform/config/pxconfig.h"

using records::fieldLength;

FichePatient CurrentPatient;
FicheUser CurrentUser;

// The in-memory records keep the stored offsets too, so a raw copy made by
// older code still lines up; the stored form is nevertheless always encoded.
static_assert(sizeof(FichePatient) == kFichePatientSize);
// These offsets follow from the alignment of the 4-byte numbers. A field added or widened before
// them moves them and stops the build here.
static_assert(offsetof(FichePatient, dateExam) == 112 && offsetof(FichePatient, BirthYear) == 168 &&
              offsetof(FichePatient, typeExam) == 496 && offsetof(FichePatient, labelRemark) == 500);
// Character arrays only, hence no padding: 15 + 2 * 30 + 5 * 50 = 325.
static_assert(sizeof(FicheUser) == kFicheUserSize);

namespace {

const char* kPatientFile = "/home/config/patient.cfg";
const char* kSettingsFile = "/home/config/fileInit.cfg";

// strncpy semantics: zero-padded, no terminating zero when the value fills the field.
void setField(char* field, size_t width, const char* value) {
  // "Jean" in a 30-byte field copies 4 bytes and clears 26; a 36-character value copies 30 and
  // clears none.
  size_t n = std::min(std::strlen(value), width);
  std::memcpy(field, value, n);
  std::memset(field + n, 0, width - n);
}

std::string fieldText(const char* field, size_t width) { return std::string(field, fieldLength(field, width)); }

// Reads a string key of the open file, at most `chars` characters.
std::string readKey(const char* section, const char* key, const char* dflt, size_t chars, int* found = nullptr) {
  // One byte more than `chars` for the terminating zero; the resize below then drops the unused
  // tail, so the string's length is that of the text.
  std::string buf(chars + 1, '\0');
  int r = PxConfigReadString(section, key, dflt, buf.data(), int(chars + 1));
  if (found) *found = r;
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

std::string unwrap(const std::string& raw) {
  char out[kWrapBufferSize];
  getUnlimitedString(out, raw.c_str());
  return out;
}

// Reads a wrapped key into a field of the given width.
void readWrapped(const char* section, const char* key, size_t chars, char* field, size_t width) {
  // The limit counts the stars too: 40 characters read leave 38 of text, still more than a 30-byte
  // name takes, so the field width does the cutting. If the limit drops the closing star,
  // unwrapping still works, since only the leading one is required.
  setField(field, width, unwrap(readKey(section, key, "", chars)).c_str());
}

int writeWrapped(const char* section, const char* key, const char* field, size_t width) {
  char out[kWrapBufferSize];
  return PxConfigWriteString(section, key, PXCONFIG_FMT_STRING, getLimitedString(out, fieldText(field, width).c_str()));
}

// Gives an array and its size as two arguments. `f` must be an array member: for a pointer, sizeof
// would give the pointer's own size.
#define FIELD(rec, f) (rec).f, sizeof((rec).f)

// The patient card's free-text keys after the names, in the order they are
// written, with the characters read of each.
constexpr auto patientTextKeys = [](auto& p, const auto& key) {
  // `p` is deduced, so it is a const card when writing and a mutable one when reading.
  key("AddressLG1", 60, FIELD(p, AddressLG1));
  key("AddressLG2", 60, FIELD(p, AddressLG2));
  key("AddressLG3", 60, FIELD(p, AddressLG3));
  key("AccessionNumber", 60, FIELD(p, AccessionNumber));
  key("StudyDesc", 60, FIELD(p, StudyDesc));
  key("IDnumber", 30, FIELD(p, IDnumber));
  key("labelRemark", 60, FIELD(p, labelRemark));
  key("ReferedBy", 60, FIELD(p, ReferedBy));
};

const char* const kAddressKeys[] = {"AddressL1", "AddressL2", "AddressL3", "AddressL4", "AddressL5"};

// A user's free-text keys after its name, wherever the user is kept: the
// first name (40 characters read) and the five address lines (60 each).
constexpr auto userTextKeys = [](auto& u, const auto& key) {
  key("FirstName", 40, FIELD(u, FirstName));
  // The element type is a pointer to a whole 50-byte array, const when `u` is const. This lets one
  // loop serve reading and writing, and keeps sizeof *lines[k] at 50.
  decltype(&u.AddressL1) const lines[] = {&u.AddressL1, &u.AddressL2, &u.AddressL3, &u.AddressL4, &u.AddressL5};
  for (size_t k = 0; k < 5; ++k) key(kAddressKeys[k], 60, *lines[k], sizeof *lines[k]);
};

// Reads the keys of a key list from `section` of the open file.
template <typename Record, typename Keys>
void readTextKeys(const char* section, Record& r, const Keys& keys) {
  keys(r, [section](const char* key, size_t chars, char* field, size_t width) {
    readWrapped(section, key, chars, field, width);
  });
}

// Writes them; the last write's result.
template <typename Record, typename Keys>
int writeTextKeys(const char* section, const Record& r, const Keys& keys) {
  int last = 0;
  keys(r, [section, &last](const char* key, size_t, const char* field, size_t width) {
    last = writeWrapped(section, key, field, width);
  });
  return last;
}

// A user's name and free-text keys into `section`; the last write's result.
int writeUserKeys(const char* section, const FicheUser& u) {
  writeWrapped(section, "Name", FIELD(u, Name));
  return writeTextKeys(section, u, userTextKeys);
}

}  // namespace

// ---- stored form ----

namespace {

// The stored offsets of each field, named once for both directions; the
// padding bytes (110, 493, 550) are not fields and stay zero.
constexpr auto patientFields = [](auto& p, const auto& c) {
  // An offset is the previous one plus that field's width, except after padding: Name at 20 runs
  // 30 bytes up to FirstName at 50, but userName ends at 110 and dateExam starts at 112. Changing
  // a number here makes records already stored unreadable at that field.
  c(0, p.fileExam);
  c(20, p.Name);
  c(50, p.FirstName);
  c(80, p.userName);
  c(112, p.dateExam);
  c(116, p.ReferedBy);
  c(166, p.BirthDay);
  c(167, p.BirthMonth);
  c(168, p.BirthYear);
  c(172, p.sexe);
  c(173, p.AddressLG1);
  c(223, p.AddressLG2);
  c(273, p.AddressLG3);
  c(323, p.AccessionNumber);
  c(373, p.StudyDesc);
  c(423, p.IDnumber);
  c(443, p.protocolName);
  c(496, p.typeExam);
  c(500, p.labelRemark);
};

// No gaps here: the last field starts at 275 and ends at 325, the record size.
constexpr auto userFields = [](auto& u, const auto& c) {
  c(0, u.NameSection);
  c(15, u.Name);
  c(45, u.FirstName);
  c(75, u.AddressL1);
  c(125, u.AddressL2);
  c(175, u.AddressL3);
  c(225, u.AddressL4);
  c(275, u.AddressL5);
};

}  // namespace

void encodeFichePatient(const FichePatient& p, uint8_t out[kFichePatientSize]) {
  records::encodeRecord(p, out, kFichePatientSize, patientFields);
}

bool decodeFichePatient(const uint8_t* in, size_t size, FichePatient& p) {
  return records::decodeRecord("patient", in, size, kFichePatientSize, p, patientFields);
}

void encodeFicheUser(const FicheUser& u, uint8_t out[kFicheUserSize]) {
  records::encodeRecord(u, out, kFicheUserSize, userFields);
}

bool decodeFicheUser(const uint8_t* in, size_t size, FicheUser& u) {
  return records::decodeRecord("user", in, size, kFicheUserSize, u, userFields);
}

// ---- wrapped strings ----

char* getLimitedString(char* dst, const char* src) {
  // The two stars and the terminating zero take 3 of the 400 bytes, which leaves 397 for the text.
  size_t n = std::min(std::strlen(src), kWrapBufferSize - 3);
  dst[0] = '*';
  std::memmove(dst + 1, src, n);
  dst[n + 1] = '*';
  dst[n + 2] = '\0';
  return dst;
}

char* getUnlimitedString(char* dst, const char* src) {
  // The copy is taken before `dst` is cleared, so both arguments may be the same buffer. At most
  // 399 characters are kept, so the last byte of `dst` stays zero.
  std::string s(src, strnlen(src, kWrapBufferSize - 1));
  std::memset(dst, 0, kWrapBufferSize);
  // Only a leading star marks a value as wrapped; a value typed by hand as "Dupont*" keeps its
  // star. A lone "*" is empty after the erase, hence the second test before back().
  if (!s.empty() && s[0] == '*') {
    s.erase(0, 1);
    if (!s.empty() && s.back() == '*') s.pop_back();
  }
  std::memcpy(dst, s.data(), s.size());
  return dst;
}

// ---- patient file ----

int readFichePatient() {
  // Opening comes before clearing, so a missing file leaves the current patient as it was.
  if (!PxConfigOpen(kPatientFile, PXCONFIG_READ)) return -1;
  FichePatient& p = CurrentPatient;
  // This also clears fileExam, userName and dateExam, which no key read below fills again.
  std::memset(&p, 0, sizeof p);
  const char* s = "patient";
  readWrapped(s, "Name", 40, FIELD(p, Name));
  readWrapped(s, "FirstName", 40, FIELD(p, FirstName));
  // An early return must close the file itself.
  if (p.Name[0] == 0 || p.FirstName[0] == 0) {
    PxConfigClose();
    return -1;
  }
  // A card without this key counts as male.
  int male = 1;
  PxConfigReadBool(s, "Sexe_is_M", 1, &male);
  p.sexe = male ? 0 : 1;
  readTextKeys(s, p, patientTextKeys);
  // A missing number reads as "", which atoi turns into 0.
  p.BirthDay = uint8_t(std::atoi(readKey(s, "BirthDay", "", 10).c_str()));
  p.BirthMonth = uint8_t(std::atoi(readKey(s, "BirthMonth", "", 10).c_str()));
  p.BirthYear = uint32_t(std::atoi(readKey(s, "BirthYear", "", 10).c_str()));
  // writeFichePatient does not write typeExam or protocolName; they are read for cards whose file
  // has them.
  p.typeExam = uint32_t(std::atoi(readKey(s, "typeExam", "", 5).c_str()));
  readWrapped(s, "protocolName", 60, FIELD(p, protocolName));
  PxConfigClose();
  return 0;
}

void writeFichePatient(const FichePatient* p) {
  if (!p || !PxConfigOpen(kPatientFile, PXCONFIG_CREATE)) return;
  const char* s = "patient";
  writeWrapped(s, "Name", FIELD(*p, Name));
  writeWrapped(s, "FirstName", FIELD(*p, FirstName));
  PxConfigWriteInt(s, "BirthDay", PXCONFIG_FMT_INT_DECIMAL, p->BirthDay);
  PxConfigWriteInt(s, "BirthMonth", PXCONFIG_FMT_INT_DECIMAL, p->BirthMonth);
  PxConfigWriteInt(s, "BirthYear", PXCONFIG_FMT_INT_DECIMAL, int(p->BirthYear));
  PxConfigWriteBool(s, "Sexe_is_M", PXCONFIG_FMT_BOOL_YES, p->sexe == 0);
  writeTextKeys(s, *p, patientTextKeys);
  PxConfigClose();
}

// ---- user ----

int readUserInFileInit() {
  FicheUser& u = CurrentUser;
  // Unlike the patient, the user is cleared before the file is opened, so a failed open leaves an
  // empty user.
  std::memset(&u, 0, sizeof u);
  if (!PxConfigOpen(kSettingsFile, PXCONFIG_READ)) {
    std::printf("Open fileInit.cfg for read Error!!!!\n");
    return -1;
  }
  const char* s = "User";
  // The section name is kept without stars, and 15 characters fill its field with no terminating
  // zero.
  setField(FIELD(u, NameSection), readKey(s, "NameSection", "", 15).c_str());
  readWrapped(s, "Name", 40, FIELD(u, Name));
  std::printf("Open fileInit.cfg for read OK, userName = %s\n", fieldText(FIELD(u, Name)).c_str());
  readTextKeys(s, u, userTextKeys);
  // The last byte of the record stays zero.
  u.AddressL5[sizeof u.AddressL5 - 1] = 0;
  PxConfigClose();
  return 0;
}

void writeUserInFileInit(const FicheUser* u) {
  if (!u) return;
  // The existing file is tried first to keep its other sections; it is created only when that
  // fails.
  if (!PxConfigOpen(kSettingsFile, PXCONFIG_WRITE)) {
    int created = PxConfigOpen(kSettingsFile, PXCONFIG_CREATE);
    std::printf("Create new fileInit.cfg ... \n");
    if (!created) return;
  }
  const char* s = "User";
  PxConfigWriteString(s, "NameSection", PXCONFIG_FMT_STRING, fieldText(FIELD(*u, NameSection)).c_str());
  writeUserKeys(s, *u);
  PxConfigClose();
}

int writeUserSection(const FicheUser* u) {
  if (!u) return 0;
  // NameSection is not written as a key here: it names the section itself.
  return writeUserKeys(fieldText(FIELD(*u, NameSection)).c_str(), *u);
}

FicheUser* readUserSection(const char* section) {
  if (!section) return nullptr;
  int found = 0;
  // `found` tells a missing key from an empty name: "**" is found and gives a user with an empty
  // name, while the default text never reaches a record.
  std::string name = readKey(section, "Name", "user unknow", 40, &found);
  if (!found) return nullptr;
  auto* u = static_cast<FicheUser*>(std::calloc(1, sizeof(FicheUser)));
  if (!u) return nullptr;
  setField(FIELD(*u, Name), unwrap(name).c_str());
  readTextKeys(section, *u, userTextKeys);
  setField(FIELD(*u, NameSection), section);
  return u;
}

// ---- dates ----

void getSeparateDateExam(const FichePatient* p, uint8_t* day, uint8_t* month, uint32_t* year) {
  uint32_t d = p->dateExam;
  if (year) *year = d / 10000;
  // For 20190502 the remainder by 10000 is 502, giving month 5 and day 2; the year is 2019. An
  // output pointer may be null, `p` may not.
  if (month) *month = uint8_t((d % 10000) / 100);
  if (day) *day = uint8_t(d % 100);
}

// 3 March 1950 gives 19500303, so for four-digit years these numbers sort in date order.
int getBirthDate(int day, int month, int year) { return year * 10000 + month * 100 + day; }

int getAgePatientAt(int day, int month, int year, std::time_t now) {
  std::tm t{};
  gmtime_r(&now, &t);
  int age = (t.tm_year + 1900) - year;
  // Month and day are compared as one number: for a birthday on 3 March (303), 2 March (302) is
  // still before it and takes one year off. Someone born on 29 February (229) gains the year on 1
  // March in a common year.
  if ((t.tm_mon + 1) * 100 + t.tm_mday < month * 100 + day) --age;
  return age;
}

int getAgePatient(int day, int month, int year) { return getAgePatientAt(day, month, year, std::time(nullptr)); }
