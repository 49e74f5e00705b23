/*
 * Turns the local calendar day into a decimal number by formatting and parsing it.
 */
#include "common/records/exam_date.h"

#include <cstdlib>
#include <ctime>

uint32_t getDateExam() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[16];
  strftime(text, sizeof text, "%Y%m%d", &local);
  return uint32_t(strtoul(text, nullptr, 10));
}
