// Copies of the device set-up: one file or folder copied with "/bin/cp",
// the whole set-up saved into a backup folder ("save_config") on a medium
// and restored from one.
#pragma once
#include <string>

// Base name a backup folder must have to be restored.
constexpr const char* SAVE_CONFIG_NAME = "save_config";

// Runs "/bin/cp" with "-f" (a file) or "-Rf" (a folder) on the two device
// paths and waits; prints "cp %s %s ret %d\n". 0 when it succeeded.
int copySetupItem(const std::string& from, const std::string& to, bool folder);
// Removes every entry of a device folder but "." and ".."; a missing
// folder is left alone.
void emptyFolder(const std::string& folder);
// True when the folder holds the six items of a backup.
bool isBackupFolder(const std::string& folder);
// Saves the set-up into the folder, made (mode 0700) when missing. 0, or -1
// at the first failure.
int save_config(const std::string& folder);
// Restores the set-up from a backup folder; refuses ("this is not a valid
// configuration!!") a folder without the six items before changing
// anything. 0, or -1 at the first failure.
int restoreConfig(const std::string& folder);
