/*
 * Builds the name, age and address strings of the page header from fixed-size record fields, each
 * cut to its length by field().
 */
#include "common/report/header_texts.h"

#include <string_view>

#include "common/records/byte_codec.h"

namespace {

template <size_t N>
std::string_view field(const char (&f)[N]) {
  // The view points into the record without copying, so it must not outlive it.
  return std::string_view(f, records::fieldLength(f, N));
}

}  // namespace

std::string examinerText(const FicheUser& user) {
  return std::string(field(user.Name)) + " " + std::string(field(user.FirstName));
}

std::string userAddressText(const FicheUser& user) {
  std::string s(field(user.AddressL1));
  // Empty lines still add their line feed, so the result holds at least four.
  for (std::string_view line : {field(user.AddressL2), field(user.AddressL3), field(user.AddressL4),
                                field(user.AddressL5)})
    (s += '\n') += line;
  return s;
}

std::string ageText(int age) { return age < 2 || age > 149 ? "XXX" : std::to_string(age); }

std::string patientText(const FichePatient& patient, int age, const char* yearsOld) {
  const std::string names = std::string(field(patient.Name)) + " " + std::string(field(patient.FirstName));
  // The separating space stays: an empty Name with FirstName "ANNA" gives " ANNA".
  if (patient.Name[0] == 0 || patient.FirstName[0] == 0) return names;
  return names + ", " + (patient.sexe == 0 ? "M" : "F") + ", " + ageText(age) + " " + (yearsOld ? yearsOld : "");
}
