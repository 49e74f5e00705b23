// The export dialog's settings file "/home/config/fileDialog.cfg", shared by
// the three programs: the directory, medium, filter and kind of the last
// successful export, shown again at the next opening.
#pragma once

constexpr int kExportDirSize = 1024;    // dialog paths, terminator included
constexpr int kExportFilterSize = 30;   // 29 characters and a terminator

// Reads the four keys. rootdir holds kExportDirSize bytes, filter
// kExportFilterSize. A missing or unreadable file gives "/home" and "*" with
// medium and kind unchanged, and -1; a directory too long for the dialog
// gives an empty directory (the dialog opens the medium root). 0 on success.
int readFileDialogCfg(char* rootdir, int* medium, char* filter, int* kind);
// Writes the four keys (file created when missing; silent when impossible).
void writeFileDialogCfg(const char* rootdir, int medium, const char* filter, int kind);
// Writes only "filter" and "typeExport" (sound and video exports).
void writeSpecificTypeExportFileDialogCfg(const char* filter, int kind);
