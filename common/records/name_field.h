// Names copied into fixed text fields of records: never more bytes than the
// field holds, never half a UTF-8 character, the rest of the field zeroed.
#pragma once
#include <cstddef>
#include <string_view>

// Characters of UTF-8 text (continuation bytes not counted).
size_t utf8Length(std::string_view text);

// The longest start of `text` of at most `maxBytes` bytes that ends on a
// character boundary.
std::string_view utf8Prefix(std::string_view text, size_t maxBytes);

// Copies text into a zero-terminated field of `size` bytes (at most size - 1
// bytes of text, cut on a character boundary) and zero-fills the rest.
void copyNameField(char* field, size_t size, std::string_view text);

// Longest vessel or configuration name a field of the editors takes, in bytes.
constexpr size_t kMaxNameBytes = 48;

// Check of an edit of a name field (positions count characters): true when
// `current` with characters [startChar, endChar) replaced by `inserted` stays
// within `maxBytes` bytes.
bool nameEditFits(std::string_view current, long startChar, long endChar, std::string_view inserted,
                  size_t maxBytes = kMaxNameBytes);
