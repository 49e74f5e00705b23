/*
 * Copies patient and user cards between an examination and the program's current ones, dating the
 * examination on the way.
 */
#include "diag/exam/current_cards.h"

#include <ctime>
#include <memory>

#include "common/records/fiche_patient.h"

uint32_t todayDateExam() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 100, 0 and 5 give 20000105.
  return static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

void giveCurrentCardsToExam(Exam* exam) {
  if (!exam) return;
  auto patient = std::make_shared<FichePatient>(CurrentPatient);
  patient->dateExam = todayDateExam();
  exam->patient = std::move(patient);
  exam->user = std::make_shared<FicheUser>(CurrentUser);
}

void takeCardsOfRestoredExam(Exam* exam) {
  if (!exam) return;
  if (!exam->patient) exam->patient = std::make_shared<FichePatient>(CurrentPatient);
  // Dated before the copy below, so CurrentPatient receives today's date as well.
  exam->patient->dateExam = todayDateExam();
  CurrentPatient = *exam->patient;
  if (exam->user) CurrentUser = *exam->user;
}
