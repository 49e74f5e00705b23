// The patient and user cards inside an examination file: the stored forms of
// the record library, a zero card when the examination has none.
#include <cstring>
#include <memory>

#include "common/records/byte_codec.h"
#include "common/records/fiche_patient.h"
#include "diag/files/exam_deps.h"
#include "diag/files/file_io.h"

// exam_deps.h repeats the card sizes as plain numbers, 552 and 325, and the examination file
// checks its user section against them; the build stops if the record library's stored size moves
// away from either.
static_assert(SIZE_FICHE_PATIENT == kFichePatientSize && SIZE_FICHE_USER == kFicheUserSize);

bool writeExamPatient(const Exam* exam, FILE* stream) {
  // The buffer starts as zeros and is written whole even without a card, so whatever follows keeps
  // its place in the file.
  uint8_t bytes[kFichePatientSize] = {};
  if (exam && exam->patient) encodeFichePatient(*exam->patient, bytes);
  return writeExact(stream, bytes, sizeof bytes);
}

bool readExamPatient(Exam* exam, FILE* stream) {
  uint8_t bytes[kFichePatientSize];
  if (!exam || !readExact(stream, bytes, sizeof bytes)) return false;
  // Decoding goes into a new card, so the examination keeps its former one when the bytes are
  // refused.
  auto card = std::make_shared<FichePatient>();
  if (!decodeFichePatient(bytes, sizeof bytes, *card)) return false;
  exam->patient = std::move(card);
  return true;
}

bool writeExamUser(const Exam* exam, FILE* stream) {
  uint8_t bytes[kFicheUserSize] = {};
  if (exam && exam->user) encodeFicheUser(*exam->user, bytes);
  return writeExact(stream, bytes, sizeof bytes);
}

bool readExamUser(Exam* exam, FILE* stream) {
  uint8_t bytes[kFicheUserSize];
  if (!exam || !readExact(stream, bytes, sizeof bytes)) return false;
  auto card = std::make_shared<FicheUser>();
  if (!decodeFicheUser(bytes, sizeof bytes, *card)) return false;
  exam->user = std::move(card);
  return true;
}

std::string examFileNameOf(const Exam* exam) {
  if (!exam || !exam->patient) return {};
  const char* f = exam->patient->fileExam;
  return std::string(f, records::fieldLength(f, sizeof exam->patient->fileExam));
}

// A result of 0 also stands for no examination or no patient card.
int examTypeOf(const Exam* exam) { return exam && exam->patient ? int(exam->patient->typeExam) : 0; }
