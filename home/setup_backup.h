// The whole device set-up saved into a backup folder ("save_config") on a
// medium and restored from one.
//
// Both ways are staged: the copies go into a folder beside their place
// (".<name>.new" beside the backup, "/home/.setup_restore" on the device)
// and are switched in only once every copy is made. A failure or a kill
// before the switch leaves the earlier backup, or the device's set-up, as
// it was; what a kill leaves staged goes when tcdhome starts again
// (removeInterruptedSetupStages), or at the next save or restore.
#pragma once
#include <string>

#include "home/setup_copy.h"

// Base name preset for a backup folder.
constexpr const char* SAVE_CONFIG_NAME = "save_config";
// Where a restore is staged on the device.
constexpr const char* SETUP_RESTORE_STAGE = "/home/.setup_restore";

// Why a folder is no backup to restore: "" when it holds the six items as
// plain files and folders, no link and no name that is not plain inside
// them, and a protocol list that names only files of the protocol folder;
// otherwise the item or the list line at fault.
std::string backupRefusal(const std::string& folder);
bool isBackupFolder(const std::string& folder);
// Saves the set-up into the folder (made 0700 when missing); an earlier
// backup's items are replaced only once the new copies are complete. 0, or
// -1 with the earlier backup kept.
int save_config(const std::string& folder);
// Restores the set-up from a backup folder; refuses (printing "this is not
// a valid configuration!!" and the fault) a folder that is none. 0, or -1
// with the device's set-up as it was.
int restoreConfig(const std::string& folder);

// Removes what a killed save or restore left staged: the restore's stage
// on the device and the save's stage on its medium (noted on the device
// while the save runs; kept noted while that medium is away).
void removeInterruptedSetupStages();
