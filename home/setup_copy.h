// The copies behind the set-up backup: one file with "/bin/cp", a folder
// file by file with nothing but plain files and folders, and the switch
// that puts staged copies in place of the live items, all or none.
#pragma once
#include <string>
#include <vector>

// Runs "/bin/cp -f" on the two device paths and waits; prints "cp %s %s
// ret %d\n". A destination that is a symbolic link is refused: the copy
// would land wherever the link leads. 0 when it succeeded.
int copySetupFile(const std::string& from, const std::string& to);
// Copies a device folder's plain files and folders into `to` (made, 0755).
// Links, other kinds of entries and names that are not plain are left out
// with a console line. 0, or -1 at the first failed copy.
int copySetupFolder(const std::string& from, const std::string& to);
// The first entry under a device folder that a copy would leave out (a
// link, a device or pipe, a name that is not plain), as "<path>: <why>";
// "" when there is none.
std::string unplainEntry(const std::string& folder);

// A staged copy and the live item it replaces (device paths).
struct StagedItem {
  std::string staged;
  std::string live;
};
// Puts every staged item in place of its live one, each by one exchange of
// names; the live items take the staged names. When one fails the ones
// already switched go back and false is returned.
bool switchStagedItems(const std::vector<StagedItem>& items);
// Removes a device folder and everything in it (links are removed, never
// followed); a missing one is left alone.
void removeStage(const std::string& folder);
