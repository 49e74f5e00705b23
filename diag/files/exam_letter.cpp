#include <cstdio>
#include <cstdint>

#include "diag/files/exam_deps.h"

int loadLetterSection(FILE* stream, uint32_t size) {
  const long end = std::ftell(stream) + static_cast<long>(size);
  loadLetterInFile(stream, end);
  // Whatever the record held, reading goes on after its section.
  return std::fseek(stream, end, SEEK_SET) == 0 ? 0 : -1;
}
