// Where the recording's buffer files live: the live recording writes into
// "<examdir>/rep_saveMonitoring"; an open archive named N reads from
// "<examdir>/rep_N". Paths are device paths, already mapped into the root.
#pragma once
#include <string>

// The live buffer directory (writers always write here).
std::string liveBufferDir();
// The directory readers use: the open archive's (file_mode 2) or the live one.
std::string readBufferDir();
// The archive directory of a monitoring saved under `name`.
std::string archiveBufferDir(const char* name);
// "<dir>/<base><n>", or "<dir>/<base>" when n < 0.
std::string bufferFilePath(const std::string& dir, const char* base, int n = -1);

// The restore marker, present while a recording runs.
constexpr const char* kRestoreMarker = "/home/RestoreExam/restoreMonit.safe";
