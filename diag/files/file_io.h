// Whole-record reads and writes, and files replaced only once complete.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "common/archive/record_io.h"  // bytesLeft

// True when exactly n bytes were read or written.
bool readExact(FILE* stream, void* data, size_t n);
bool writeExact(FILE* stream, const void* data, size_t n);
// True when `offset` is the end of the file: a reader that stopped there read
// the file whole. The stream's error and end flags are cleared.
bool atEndFrom(FILE* stream, long offset);

// Writes a file through a temporary name beside it: the writer fills the
// stream, then it is flushed, synced and renamed over `path` (a real path,
// already mapped). The writer's non-zero result, or any failure, leaves the
// previous file untouched and is returned (1 for a failure outside the writer).
int writeFileReplacing(const std::string& path, const std::function<int(FILE*)>& writer);
