/*
 * Turns durations, times and dates given as plain integers into text, splitting them by division
 * and remainder.
 */
#include "common/export/exam_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
char* text22() { return static_cast<char*>(std::calloc(22, 1)); }
}  // namespace

char* getStringDurationExam(int seconds) {
  char* s = text22();
  // 3725 gives "01:02:05". Hours do not wrap at 24: 360000 gives "100:00:00".
  std::snprintf(s, 22, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return s;
}

char* getStringTimeExam(int hhmmss) {
  char* s = text22();
  // 91530 gives "09:15:30".
  std::snprintf(s, 22, "%02d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
  return s;
}

char* getStringDateExam(int yyyymmdd) {
  char* s = text22();
  // 20240105 splits into 2024, 1 and 5.
  const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
  const char* lang = std::getenv("ABLANG");
  if (lang && std::strcmp(lang, "en_US") == 0)
    std::snprintf(s, 22, "%02d/%02d/%d - ", month, day, year);
  else
    std::snprintf(s, 22, "%02d/%02d/%d - ", day, month, year);
  return s;
}
