/*
 * Treats UTF-8 purely by the top two bits of each byte, without checking that the text is well
 * formed. Copying trims the text at its first zero, then cuts it with one byte reserved for the
 * terminator. The edit check turns character positions into byte offsets before it compares sizes.
 */
#include "common/records/name_field.h"

#include <cstring>

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t utf8Length(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text)
    if (!isContinuation(c)) ++n;
  return n;
}

std::string_view utf8Prefix(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t cut = maxBytes;
  // Back up over the continuation bytes of the character the cut falls in.
  while (cut > 0 && isContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  return text.substr(0, cut);
}

void copyNameField(char* field, size_t size, std::string_view text) {
  // Without this exit, size - 1 would wrap to a huge limit.
  if (size == 0) return;
  const size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  const std::string_view kept = utf8Prefix(text, size - 1);
  std::memcpy(field, kept.data(), kept.size());
  std::memset(field + kept.size(), 0, size - kept.size());
}

namespace {

// Byte offset of character `chars` of `text` (its end when past it).
size_t byteOffset(std::string_view text, long chars) {
  size_t i = 0;
  for (long n = 0; n < chars && i < text.size(); ++n) {
    ++i;
    while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) ++i;
  }
  return i;
}

}  // namespace

bool nameEditFits(std::string_view current, long startChar, long endChar, std::string_view inserted,
                  size_t maxBytes) {
  if (endChar < startChar) endChar = startChar;
  const size_t from = byteOffset(current, startChar), to = byteOffset(current, endChar);
  // Both offsets stop at the end of the text and from is not past to, so the unsigned subtraction
  // cannot wrap.
  return current.size() - (to - from) + inserted.size() <= maxBytes;
}
