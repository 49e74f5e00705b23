// Texts of the page header shared by the preview page, the report letter and
// their printed copies: examiner, patient, user's address.
#pragma once
#include <string>

#include "common/records/fiche_patient.h"

// "%s %s": the user's name and first name.
std::string examinerText(const FicheUser& user);
// The user's five address lines joined by line feeds.
std::string userAddressText(const FicheUser& user);
// The patient's age as shown: three capital X when outside 2..149.
std::string ageText(int age);
// With both names: "%s %s, %c, %s %s" (last name, first name, "M" for sex
// code 0 else "F", the age text and `yearsOld`); otherwise "%s %s" of the names.
std::string patientText(const FichePatient& patient, int age, const char* yearsOld);
