// The review's settings in "/home/config/fileInit.cfg": [Preview]
// mode_config_print, mode_display_comment, flag_optimize_preview,
// flag_switch_vessel ([Print] PrintMode lives with the print background).
// Each write opens the file, or creates it, writes its keys and syncs; a file
// that can be neither is left alone.
#pragma once

// Both display keys into mode_config_print and mode_display_comment (0 when
// missing or outside the dialog's choices); without a file both keep their
// values. 0, or -1 without a file.
int readConfigPrintInFile();
int writeConfigPrintInFile();
int writeModeOptimizationPreviewInFile();
// "flag_switch_vessel" (0 when missing or neither 0 nor 1); -1 without a file.
int readModeSwitchVesselInFile();
int writeModeSwitchVesselInFile();
