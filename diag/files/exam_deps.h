// What the examination file takes from the record and archive libraries (the
// patient and user cards, the report letter) and from the review screens
// (page images, snapshot image).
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

// Review screens: page images written into the examination file (none
// until the printed review pages exist; readers skip the 0x400 sections), and
// the snapshot image (its section body is a length word and `size` bytes).
int writeReviewPageImages(FILE* stream);
int getSizeImgSnapshot();
int saveBufferImageInFile(FILE* stream);
int loadBufferImageInFile(FILE* stream, uint32_t size);
