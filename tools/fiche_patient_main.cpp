// Stand-in for the patient card program: "fiche_patient 2" makes a new
// current patient, "fiche_patient 0" keeps the current one as it is.
//   TCD_CARD_PATIENT  "Name;FirstName;day;month;year" of the new patient
//   TCD_CARD_CANCEL=1 the operator cancels: nothing written, status 1
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "common/records/fiche_patient.h"

int main(int argc, char* argv[]) {
  const char* cancel = std::getenv("TCD_CARD_CANCEL");
  if (cancel && std::strcmp(cancel, "1") == 0) return 1;
  if (argc > 1 && std::strcmp(argv[1], "0") == 0 && readFichePatient() == 0) return 0;
  const char* given = std::getenv("TCD_CARD_PATIENT");
  std::istringstream in(given ? given : "DURAND;Marie;12;3;1958");
  std::string name, first, day, month, year;
  std::getline(in, name, ';');
  std::getline(in, first, ';');
  std::getline(in, day, ';');
  std::getline(in, month, ';');
  std::getline(in, year, ';');
  FichePatient p{};
  // Full-width fields: a name may fill the field without a final zero.
  std::memcpy(p.Name, name.data(), std::min(name.size(), sizeof p.Name));
  std::memcpy(p.FirstName, first.data(), std::min(first.size(), sizeof p.FirstName));
  p.BirthDay = uint8_t(std::atoi(day.c_str()));
  p.BirthMonth = uint8_t(std::atoi(month.c_str()));
  p.BirthYear = uint32_t(std::atoi(year.c_str()));
  writeFichePatient(&p);
  return 0;
}
