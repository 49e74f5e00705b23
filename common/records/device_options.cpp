/*
 * Holds the device options as globals, fills them from the configuration file, and derives from
 * them the list of probe configurations. The list depends on the device type and on flag_16M, so
 * the options have to be read before displayListConfig builds it. Building the list sets
 * num_config to a starting position, and selectConfigChoice later replaces it together with
 * name_config.
 */
#include "common/records/device_options.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/records/gate_records.h"
#include "common/records/name_field.h"
#include "platform/config/pxconfig.h"

int type_doppler = 0;
char type_ondix[21] = "2TC";
int flag_short_buffer = 0;
int flag_record_full_spectre = 1;
int flag_pSoc = 0;
int flag_wrgb = 0;
int flagDontRecordArtefact = 0;
int flagAutoGainEmb = 0;
int flagDontScrollOnArtefact = 0;
int flag_2M = 1, flag_4M = 1, flag_8M = 1, flag_1M = 0, flag_16M = 0, flag_TO = 0, flag_SS = 0;
int flag_CW_digit_ok = 0;
float offset_mm_2M = 0, offset_mm_4M = 0, offset_mm_8M = 0, offset_mm_1M = 0, offset_mm_16M = 0, offset_mm_TO = 0,
      offset_mm_SS = 0;
int flag_analog_IO = 0;
int flag_video_ok = 0;
int flag_CD_burner_ok = 0;
int flag_record_sound_track = 1;

ListConfig list_config;

namespace {

// The default is placed in v before the call as well as passed to it, so v is never returned
// uninitialised.
int readInt(const char* section, const char* key, int dflt) {
  int v = dflt;
  PxConfigReadInt(section, key, dflt, &v);
  return v;
}

// Folds any non-zero result to 1, which matters because getListConfig compares flag_16M with 1
// exactly.
int readBool(const char* section, const char* key, int dflt) {
  int v = dflt;
  PxConfigReadBool(section, key, dflt, &v);
  return v ? 1 : 0;
}

// The order is fixed: entry i is position i + 1, and that position is what num_config holds.
// Inserting or reordering entries would change the meaning of existing positions and of the
// numbers used in getListConfig.
const ListConfigItem kConfigLabels[kNbListConfig] = {
    {"PtLabelConfigMonogate", "TC monolateral - monogate"},
    {"PtLabelConfigMonogatePlus4M", "TC monolateral - monogate + 4M"},
    {"PtLabelConfigBilateralMonogate", "TC bilateral - monogate"},
    {"PtLabelConfigMonolateralMultigate", "TC monolateral - multigate"},
    {"PtLabelConfig16MonolateralMultigate", "Config 16M monolateral - multigate"},
    {"PtLabelConfigBilateralMonogate4M", "TC bilateral - monogate + 4M"},
    {"PtLabelConfigMonolateralMultigate4M", "TC monolateral - multigate + 4M"},
    {"PtLabelConfigBilateralMultigate", "TC bilateral - multigate"},
};

// Matches the whole name, case included: "TCDX" is not a single probe device and gets the
// eight-position list.
bool singleProbeDevice(const char* type) { return std::strcmp(type, "TCD") == 0 || std::strcmp(type, "1TC") == 0; }

}  // namespace

// Repeats the initial values of the definitions above, so the two must be changed together.
void resetConfigOndix() {
  type_doppler = 0;
  std::strcpy(type_ondix, "2TC");
  flag_short_buffer = 0;
  flag_record_full_spectre = 1;
  flag_pSoc = flag_wrgb = 0;
  flagDontRecordArtefact = flagAutoGainEmb = flagDontScrollOnArtefact = 0;
  flag_2M = flag_4M = flag_8M = 1;
  flag_1M = flag_16M = flag_TO = flag_SS = 0;
  flag_CW_digit_ok = 0;
  offset_mm_2M = offset_mm_4M = offset_mm_8M = offset_mm_1M = offset_mm_16M = offset_mm_TO = offset_mm_SS = 0;
  flag_analog_IO = flag_video_ok = flag_CD_burner_ok = 0;
  flag_record_sound_track = 1;
}

int readConfigOndixInFile() {
  // Returning before the first assignment is what keeps the current values when the file does not
  // open.
  if (!PxConfigOpen("/home/configOndix.cfg", PXCONFIG_READ)) return -1;
  type_doppler = readInt("Ondix", "Type doppler", 0);
  // The size passed includes the terminating zero, so at most 20 characters of the type are kept.
  // A missing key gives an empty type, not the built-in "2TC".
  PxConfigReadString("Ondix", "Type ondix", "", type_ondix, sizeof type_ondix);
  flag_short_buffer = readInt("Ondix", "Mode ondix", 0);
  flag_record_full_spectre = readInt("Ondix", "Mode record spectre", 0);
  flag_pSoc = readInt("Ondix", "Mode pSoc", 0);
  flag_wrgb = readInt("Ondix", "Mode RGB", 0);
  flagDontRecordArtefact = readInt("Emboli", "dontRecordArtefact", 0);
  flagAutoGainEmb = readInt("Emboli", "autoGainEmb", 0);
  flagDontScrollOnArtefact = readInt("Emboli", "dontScrollOnArtefact", 0);
  flag_2M = readBool("Sondes", "Sonde 2M", 1);
  flag_4M = readBool("Sondes", "Sonde 4M", 1);
  flag_8M = readBool("Sondes", "Sonde 8M", 1);
  flag_1M = readBool("Sondes", "Sonde 1M", 0);
  flag_16M = readBool("Sondes", "Sonde 16M", 0);
  flag_TO = readBool("Sondes", "Sonde TO", 0);
  flag_SS = readBool("Sondes", "Sonde SS", 0);
  flag_CW_digit_ok = readInt("Sondes", "flag_CW_digit_ok", 0);
  // Offsets are read as whole numbers and only then converted, so the file cannot give a fraction;
  // negative values are kept.
  offset_mm_2M = float(readInt("Offset", "Offset_2M", 0));
  offset_mm_4M = float(readInt("Offset", "Offset_4M", 0));
  offset_mm_8M = float(readInt("Offset", "Offset_8M", 0));
  offset_mm_1M = float(readInt("Offset", "Offset_1M", 0));
  offset_mm_16M = float(readInt("Offset", "Offset_16M", 0));
  offset_mm_TO = float(readInt("Offset", "Offset_TO", 0));
  offset_mm_SS = float(readInt("Offset", "Offset_SS", 0));
  flag_analog_IO = readBool("Analog I/O", "mode_analog_IO", 0);
  flag_video_ok = readBool("Video", "flag_video_ok", 0);
  flag_CD_burner_ok = readBool("CD", "flag_CD_burner_ok", 0);
  flag_record_sound_track = readInt("Sound Track", "flag_record_sound_track", 1);
  PxConfigClose();
  return 1;
}

ListConfig getListConfig(const char* type) {
  ListConfig list{};
  // Every position gets its label and an empty text first, even beyond count, so positions that
  // are not shown still hold valid strings.
  for (int i = 0; i < kNbListConfig; ++i) list.items[i] = {kConfigLabels[i].label, ""};
  auto show = [&](int position) { list.items[position - 1].text = kConfigLabels[position - 1].text; };
  // The null test protects strcmp; a null type is treated like an unknown one and gets eight
  // positions.
  if (type && singleProbeDevice(type)) {
    list.count = 4;
    show(1);
    show(2);
    show(4);
  } else {
    list.count = 8;
    // Position 5 is the 16M configuration and stays empty unless that probe is fitted. The other
    // texts do not move up to fill the gap.
    for (int p = 1; p <= 8; ++p)
      if (p != 5 || flag_16M == 1) show(p);
  }
  // The digital board, the only one, has no "+ 4M" combinations.
  for (int p : {2, 6, 7}) list.items[p - 1].text = "";
  return list;
}

void displayListConfig(const char* type) {
  list_config = getListConfig(type);
  // The starting choice is the first position for single probe devices and the last, bilateral
  // multigate, for the rest.
  num_config = (type && singleProbeDevice(type)) ? 1 : 8;
}

int selectConfigChoice(bool releaseEndingClick, int clickCount, int position, const char* text) {
  // A release leaves the name and number untouched, so the choice made earlier in the same click
  // survives.
  if (releaseEndingClick) return clickCount == 2 ? 2 : 0;
  // The stored configuration name holds 50 bytes: no more, and no half character.
  copyNameField(name_config, sizeof name_config, text ? text : "");
  num_config = position;
  std::printf("config = %s\n", name_config);
  std::printf("num_config = %d\n", num_config);
  return 0;
}
