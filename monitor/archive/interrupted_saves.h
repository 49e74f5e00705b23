// What a tcdmonitor killed while writing leaves behind. Archives and buffer
// files are written under a temporary name beside their final one,
// ".<name>.XXXXXX", and renamed into place once whole; a kill leaves that
// temporary file, which nothing ever reads. A save killed after it moved the
// recording's buffer files into the archive's new folder, and before its
// archive was in place, leaves those files where no archive points.
#pragma once
#include <string>

// The start's clean-up of the archive folder `examDir` (device spelling)
// and of its live buffer folder: temporary files of archives and buffer
// files go, and the files of a save that did not end go back into the live
// buffer folder, where "Restore last exam" finds the recording again. An
// archive's temporary file goes only when its name is one tcdmonitor gives,
// or the archive it names is there and the card in it (when it got so far)
// names that archive: a user's own file stays. The count of temporary files
// removed.
int removeInterruptedSaves(const std::string& examDir);
