// Configuration presets of tcdmonitor: the configuration block between the
// program's globals and a file (a preset in "/home/listConfig" or an
// archive), and the save-configuration dialog's actions.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/archive/config_block.h"
#include "common/processing/analog_inputs.h"
#include "platform/gui/ap_runtime.h"

constexpr const char* CONFIG_PRESET_DIR = "/home/listConfig";

extern int powerconsigne_init[4];  // power of each gate as the preset gave it
extern AnalogInputIndices analogInputIndices;

// The block as the globals stand, for a file of mode word `mode`.
ConfigurationBlock gatherConfigurationBlock();
// Puts a block that was read into the globals.
void applyConfigurationBlock(const ConfigurationBlock& b, uint32_t mode);

// Writes the block of the globals; 1, or -1 when a write failed.
int saveConfigurationInFile(FILE* file, uint32_t mode);
// Reads a block into the globals; 1, or -1 (globals untouched) when the file
// is cut short or malformed.
int loadConfigurationInFile(FILE* file, uint32_t mode);

// Reads a whole preset file (mode word, then the block, nothing after it)
// into the globals; 1, or -1 (globals untouched, a message naming `path`,
// the fault as a user reads it in `why`) when it is cut short, malformed,
// out of range or has bytes left over.
int loadConfigurationPreset(FILE* file, const char* path, std::string* why = nullptr);

// Mode word of a preset written now.
uint32_t presetModeWord();
// Writes the preset `name` whole (temporary file, sync, rename); 0, or -1
// when the name is refused (one of "/[]:*|+=;,?" in its first 49
// characters, or empty) or the file cannot be written.
int saveConfigurationPreset(const char* name);
// Saves the preset named in the Save_config dialog's name field
// (PtTextNameConfig); 0 or -1.
int getSaveNameConfig();
// OK and Cancel of the Save_config dialog: Pt_END when OK failed to save (the
// dialog stays open); otherwise the dialog closes, the windows it blocked
// are unblocked and the spectrum panes redrawn; 0.
int on_SaveConfigOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Check of a change of the dialog's name field: an insertion that would make
// the name longer than 48 bytes of UTF-8 is refused.
int on_changeLabelConfig(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Set-up of Save_config: blocks the monitoring window, shows name_config and
// the save-power setting.
int displayNameConfig(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Keys of Save_config: Enter with a name saves it and closes (a failed save
// keeps it open), Escape closes.
int hotkeySaveConfig(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Opens Save_config, unless live and recording.
void openDialogSaveConfig();
