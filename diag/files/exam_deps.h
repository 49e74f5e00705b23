// What the examination file takes from the record and archive libraries: the
// patient and user cards and the report letter.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/archive/letter.h"
#include "diag/exam/proto_model.h"

constexpr uint32_t SIZE_FICHE_PATIENT = 552;
constexpr uint32_t SIZE_FICHE_USER = 325;

// Cards of the examination (zero cards when it has none).
bool writeExamPatient(const Exam* exam, FILE* stream);
bool readExamPatient(Exam* exam, FILE* stream);
bool writeExamUser(const Exam* exam, FILE* stream);
bool readExamUser(Exam* exam, FILE* stream);
std::string examFileNameOf(const Exam* exam);
int examTypeOf(const Exam* exam);

// The report letter section body (the letter library reads it within the
// section; a letter-less record is no fault).
int loadLetterSection(FILE* stream, uint32_t size);
