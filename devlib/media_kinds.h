// The kinds of medium a file operation goes to: the value the media
// watchdog takes, the export dialog keeps in typeExportMedia and stores as
// "typeConnection" in fileDialog.cfg, so the numbers never change.
#pragma once

constexpr int MEDIA_LOCAL = 1;
constexpr int MEDIA_REMOVABLE = 2;
constexpr int MEDIA_NETWORK = 3;
