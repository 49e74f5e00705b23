/*
 * Accepts a name only when none of its bytes fails the test, and treats a null field as not plain.
 */
#include "common/records/plain_name.h"

#include <cstring>

bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // Where char is signed, UTF-8 bytes from 0x80 up would compare as below 0x20 and accented
    // names would be refused.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

bool isPlainName(const char* field, size_t size) {
  return field && isPlainName(std::string_view(field, strnlen(field, size)));
}
