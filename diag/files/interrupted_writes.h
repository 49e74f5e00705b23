// What a killed tcddiag leaves of its writes: every file it writes goes
// first to "<name>.tmp" beside it and is renamed into place once whole, so a
// kill leaves at most such temporary files. A start removes them before
// anything is read.
#pragma once
#include <string>

// Removes the temporary files of tcddiag's writes from its working sets
// (vessel files, restore copy) and from the archive folder `archiveDir`
// (device spelling). An archive folder's "<name>.tmp" goes only when it is
// shorter than an examination's card or its card names "<name>": a user's
// own file of such a name stays. The count removed.
int removeInterruptedWrites(const std::string& archiveDir);
