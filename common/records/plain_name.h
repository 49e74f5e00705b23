// Names read from files and joined into a device path (vessel files,
// archives, protocols, presets, letter models) must name a file inside their
// folder and nothing else.
#pragma once
#include <cstddef>
#include <string_view>

// True for a plain file name: not empty, no "/", not "." or "..", no
// control character. A field of `size` bytes ends at its first zero.
bool isPlainName(std::string_view name);
bool isPlainName(const char* field, size_t size);
