// The device options file "/home/configOndix.cfg": what this device has
// (type, fitted probes and their depth offsets, optional modules) and a few
// switches of emboli detection and recording. Written by the service
// configuration program; the examination programs only read it.
#pragma once

// Built-in values until the file is read; a key missing from the file gives
// the same value (but see flag_record_full_spectre).
extern int type_doppler;             // keyboard controller port: non-zero first, 0 second
extern char type_ondix[21];          // device type; "2TC" built in
extern int flag_short_buffer;
extern int flag_record_full_spectre; // 1 built in; 0 when the key is missing from the file
extern int flag_pSoc;                // keyboard micro-controller drives the buzzer
extern int flag_wrgb;                // alternative palettes
extern int flagDontRecordArtefact;
extern int flagAutoGainEmb;
extern int flagDontScrollOnArtefact;
extern int flag_2M, flag_4M, flag_8M, flag_1M, flag_16M, flag_TO, flag_SS;
extern int flag_CW_digit_ok;
extern float offset_mm_2M, offset_mm_4M, offset_mm_8M, offset_mm_1M, offset_mm_16M, offset_mm_TO, offset_mm_SS;
extern int flag_analog_IO;
extern int flag_video_ok;
extern int flag_CD_burner_ok;
extern int flag_record_sound_track;

// Reads every key; -1 when the file does not open (nothing changed), else 1.
// A value that does not parse takes the key's default with a console message;
// out-of-range values are kept as read.
int readConfigOndixInFile();

// Back to the built-in values (program start, tests).
void resetConfigOndix();

// The probe-configuration list: eight fixed positions, position = num_config.
constexpr int kNbListConfig = 8;
struct ListConfigItem {
  const char* label;  // label widget of the "config_dbase" picture database
  const char* text;   // its text; "" for an empty item
};
struct ListConfig {
  int count;                          // 4 or 8 items shown
  ListConfigItem items[kNbListConfig];
};
// The list offered for a device type (empty items keep their position).
ListConfig getListConfig(const char* type);
// The last list built by displayListConfig (the dialog's list widget shows it).
extern ListConfig list_config;
// Builds the list for the device type and sets num_config (1 for the single
// probe devices "TCD" and "1TC", else 8).
void displayListConfig(const char* type);
// Selection in the list. On the button release that ends a click nothing is
// selected: returns 2 (end of the callback chain) after a double click, else
// 0. Any other selection copies the item text (at most 50 characters) into
// name_config and its position into num_config, and returns 0.
int selectConfigChoice(bool releaseEndingClick, int clickCount, int position, const char* text);
