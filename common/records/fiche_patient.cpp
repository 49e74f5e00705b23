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
static_assert(offsetof(FichePatient, dateExam) == 112 && offsetof(FichePatient, BirthYear) == 168 &&
              offsetof(FichePatient, typeExam) == 496 && offsetof(FichePatient, labelRemark) == 500);
static_assert(sizeof(FicheUser) == kFicheUserSize);

namespace {

const char* kPatientFile = "/home/config/patient.cfg";
const char* kSettingsFile = "/home/config/fileInit.cfg";

// strncpy semantics: zero-padded, no terminating zero when the value fills the field.
void setField(char* field, size_t width, const char* value) {
  size_t n = std::min(std::strlen(value), width);
  std::memcpy(field, value, n);
  std::memset(field + n, 0, width - n);
}

std::string fieldText(const char* field, size_t width) { return std::string(field, fieldLength(field, width)); }

// Reads a string key of the open file, at most `chars` characters.
std::string readKey(const char* section, const char* key, const char* dflt, size_t chars, int* found = nullptr) {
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
  setField(field, width, unwrap(readKey(section, key, "", chars)).c_str());
}

int writeWrapped(const char* section, const char* key, const char* field, size_t width) {
  char out[kWrapBufferSize];
  return PxConfigWriteString(section, key, PXCONFIG_FMT_STRING, getLimitedString(out, fieldText(field, width).c_str()));
}

#define FIELD(rec, f) (rec).f, sizeof((rec).f)

}  // namespace

// ---- stored form ----

namespace {

// The stored offsets of each field, named once for both directions; the
// padding bytes (110, 493, 550) are not fields and stay zero.
template <typename Patient, typename Codec>
void patientFields(Patient& p, const Codec& c) {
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
}

template <typename User, typename Codec>
void userFields(User& u, const Codec& c) {
  c(0, u.NameSection);
  c(15, u.Name);
  c(45, u.FirstName);
  c(75, u.AddressL1);
  c(125, u.AddressL2);
  c(175, u.AddressL3);
  c(225, u.AddressL4);
  c(275, u.AddressL5);
}

}  // namespace

void encodeFichePatient(const FichePatient& p, uint8_t out[kFichePatientSize]) {
  std::memset(out, 0, kFichePatientSize);
  patientFields(p, records::FieldWriter{out});
}

bool decodeFichePatient(const uint8_t* in, size_t size, FichePatient& p) {
  if (size != kFichePatientSize) {
    std::fprintf(stderr, "patient record: %zu bytes instead of %zu\n", size, kFichePatientSize);
    return false;
  }
  p = FichePatient{};
  patientFields(p, records::FieldReader{in});
  return true;
}

void encodeFicheUser(const FicheUser& u, uint8_t out[kFicheUserSize]) { userFields(u, records::FieldWriter{out}); }

bool decodeFicheUser(const uint8_t* in, size_t size, FicheUser& u) {
  if (size != kFicheUserSize) {
    std::fprintf(stderr, "user record: %zu bytes instead of %zu\n", size, kFicheUserSize);
    return false;
  }
  userFields(u, records::FieldReader{in});
  return true;
}

// ---- wrapped strings ----

char* getLimitedString(char* dst, const char* src) {
  size_t n = std::min(std::strlen(src), kWrapBufferSize - 3);
  dst[0] = '*';
  std::memmove(dst + 1, src, n);
  dst[n + 1] = '*';
  dst[n + 2] = '\0';
  return dst;
}

char* getUnlimitedString(char* dst, const char* src) {
  std::string s(src, strnlen(src, kWrapBufferSize - 1));
  std::memset(dst, 0, kWrapBufferSize);
  if (!s.empty() && s[0] == '*') {
    s.erase(0, 1);
    if (!s.empty() && s.back() == '*') s.pop_back();
  }
  std::memcpy(dst, s.data(), s.size());
  return dst;
}

// ---- patient file ----

int readFichePatient() {
  if (!PxConfigOpen(kPatientFile, PXCONFIG_READ)) return -1;
  FichePatient& p = CurrentPatient;
  std::memset(&p, 0, sizeof p);
  const char* s = "patient";
  readWrapped(s, "Name", 40, FIELD(p, Name));
  readWrapped(s, "FirstName", 40, FIELD(p, FirstName));
  if (p.Name[0] == 0 || p.FirstName[0] == 0) {
    PxConfigClose();
    return -1;
  }
  int male = 1;
  PxConfigReadBool(s, "Sexe_is_M", 1, &male);
  p.sexe = male ? 0 : 1;
  readWrapped(s, "AddressLG1", 60, FIELD(p, AddressLG1));
  readWrapped(s, "AddressLG2", 60, FIELD(p, AddressLG2));
  readWrapped(s, "AddressLG3", 60, FIELD(p, AddressLG3));
  readWrapped(s, "AccessionNumber", 60, FIELD(p, AccessionNumber));
  readWrapped(s, "StudyDesc", 60, FIELD(p, StudyDesc));
  readWrapped(s, "IDnumber", 30, FIELD(p, IDnumber));
  readWrapped(s, "labelRemark", 60, FIELD(p, labelRemark));
  readWrapped(s, "ReferedBy", 60, FIELD(p, ReferedBy));
  p.BirthDay = uint8_t(std::atoi(readKey(s, "BirthDay", "", 10).c_str()));
  p.BirthMonth = uint8_t(std::atoi(readKey(s, "BirthMonth", "", 10).c_str()));
  p.BirthYear = uint32_t(std::atoi(readKey(s, "BirthYear", "", 10).c_str()));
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
  writeWrapped(s, "AddressLG1", FIELD(*p, AddressLG1));
  writeWrapped(s, "AddressLG2", FIELD(*p, AddressLG2));
  writeWrapped(s, "AddressLG3", FIELD(*p, AddressLG3));
  writeWrapped(s, "AccessionNumber", FIELD(*p, AccessionNumber));
  writeWrapped(s, "StudyDesc", FIELD(*p, StudyDesc));
  writeWrapped(s, "IDnumber", FIELD(*p, IDnumber));
  writeWrapped(s, "labelRemark", FIELD(*p, labelRemark));
  writeWrapped(s, "ReferedBy", FIELD(*p, ReferedBy));
  PxConfigClose();
}

// ---- user ----

int readUserInFileInit() {
  FicheUser& u = CurrentUser;
  std::memset(&u, 0, sizeof u);
  if (!PxConfigOpen(kSettingsFile, PXCONFIG_READ)) {
    std::printf("Open fileInit.cfg for read Error!!!!\n");
    return -1;
  }
  const char* s = "User";
  setField(FIELD(u, NameSection), readKey(s, "NameSection", "", 15).c_str());
  readWrapped(s, "Name", 40, FIELD(u, Name));
  std::printf("Open fileInit.cfg for read OK, userName = %s\n", fieldText(FIELD(u, Name)).c_str());
  readWrapped(s, "FirstName", 40, FIELD(u, FirstName));
  readWrapped(s, "AddressL1", 60, FIELD(u, AddressL1));
  readWrapped(s, "AddressL2", 60, FIELD(u, AddressL2));
  readWrapped(s, "AddressL3", 60, FIELD(u, AddressL3));
  readWrapped(s, "AddressL4", 60, FIELD(u, AddressL4));
  // The last byte of the record stays zero.
  readWrapped(s, "AddressL5", 60, u.AddressL5, sizeof u.AddressL5 - 1);
  PxConfigClose();
  return 0;
}

void writeUserInFileInit(const FicheUser* u) {
  if (!u) return;
  if (!PxConfigOpen(kSettingsFile, PXCONFIG_WRITE)) {
    int created = PxConfigOpen(kSettingsFile, PXCONFIG_CREATE);
    std::printf("Create new fileInit.cfg ... \n");
    if (!created) return;
  }
  const char* s = "User";
  PxConfigWriteString(s, "NameSection", PXCONFIG_FMT_STRING, fieldText(FIELD(*u, NameSection)).c_str());
  writeWrapped(s, "Name", FIELD(*u, Name));
  writeWrapped(s, "FirstName", FIELD(*u, FirstName));
  writeWrapped(s, "AddressL1", FIELD(*u, AddressL1));
  writeWrapped(s, "AddressL2", FIELD(*u, AddressL2));
  writeWrapped(s, "AddressL3", FIELD(*u, AddressL3));
  writeWrapped(s, "AddressL4", FIELD(*u, AddressL4));
  writeWrapped(s, "AddressL5", FIELD(*u, AddressL5));
  PxConfigClose();
}

int writeUserSection(const FicheUser* u) {
  if (!u) return 0;
  std::string section = fieldText(FIELD(*u, NameSection));
  const char* s = section.c_str();
  writeWrapped(s, "Name", FIELD(*u, Name));
  writeWrapped(s, "FirstName", FIELD(*u, FirstName));
  writeWrapped(s, "AddressL1", FIELD(*u, AddressL1));
  writeWrapped(s, "AddressL2", FIELD(*u, AddressL2));
  writeWrapped(s, "AddressL3", FIELD(*u, AddressL3));
  writeWrapped(s, "AddressL4", FIELD(*u, AddressL4));
  return writeWrapped(s, "AddressL5", FIELD(*u, AddressL5));
}

FicheUser* readUserSection(const char* section) {
  if (!section) return nullptr;
  int found = 0;
  std::string name = readKey(section, "Name", "user unknow", 40, &found);
  if (!found) return nullptr;
  auto* u = static_cast<FicheUser*>(std::calloc(1, sizeof(FicheUser)));
  if (!u) return nullptr;
  setField(FIELD(*u, Name), unwrap(name).c_str());
  readWrapped(section, "FirstName", 40, FIELD(*u, FirstName));
  readWrapped(section, "AddressL1", 60, FIELD(*u, AddressL1));
  readWrapped(section, "AddressL2", 60, FIELD(*u, AddressL2));
  readWrapped(section, "AddressL3", 60, FIELD(*u, AddressL3));
  readWrapped(section, "AddressL4", 60, FIELD(*u, AddressL4));
  readWrapped(section, "AddressL5", 60, FIELD(*u, AddressL5));
  setField(FIELD(*u, NameSection), section);
  return u;
}

// ---- dates ----

void getSeparateDateExam(const FichePatient* p, uint8_t* day, uint8_t* month, uint32_t* year) {
  uint32_t d = p->dateExam;
  if (year) *year = d / 10000;
  if (month) *month = uint8_t((d % 10000) / 100);
  if (day) *day = uint8_t(d % 100);
}

int getBirthDate(int day, int month, int year) { return year * 10000 + month * 100 + day; }

int getAgePatientAt(int day, int month, int year, std::time_t now) {
  std::tm t{};
  gmtime_r(&now, &t);
  int age = (t.tm_year + 1900) - year;
  if ((t.tm_mon + 1) * 100 + t.tm_mday < month * 100 + day) --age;
  return age;
}

int getAgePatient(int day, int month, int year) { return getAgePatientAt(day, month, year, std::time(nullptr)); }
