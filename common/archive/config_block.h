// The configuration block: everything needed to start a monitoring again as
// it was (layout, gate records, TO parameters, trend slots, alarm and emboli
// settings, analog-input slots, spectrum display parameters). It is the body
// of a preset file and is written into every monitoring archive; the mode
// word of the file that holds it says which optional parts it has.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/processing/analog_inputs.h"
#include "common/processing/param_spectre.h"
#include "common/processing/param_to.h"
#include "common/records/gate_records.h"
#include "common/records/trend_index.h"

// Mode word bits.
constexpr uint32_t CONFIG_MODE_MONITORING = 2;
constexpr uint32_t CONFIG_MODE_SNAPSHOT = 3;
constexpr uint32_t CONFIG_MODE_ANALOG_MODULE = 16;           // input slots follow
constexpr uint32_t CONFIG_MODE_CURRENT_LAYOUT = 0x1000000;   // 168-byte trend slots, spectrum parameters

inline bool configHasInputSlots(uint32_t mode) { return (mode & 0xF0) == CONFIG_MODE_ANALOG_MODULE; }
inline bool configHasParamSpectre(uint32_t mode) { return (mode >> 24) == 1; }
inline bool configCurrentTrendLayout(uint32_t mode) { return mode > 0xFFFFFF; }

constexpr size_t kParamEmbSize = 44;
constexpr size_t kParamArchiveTOSize = 68;

struct ConfigurationBlock {
  int32_t mode_widget = 1;
  int32_t num_config = 1;
  StructSondeArchive gates[4] = {};
  // One per gate whose probe type is a TO probe, in gate order.
  std::vector<StructParamArchiveTO> to;
  int32_t num_filter = 0;
  TrendIndex trends[kNbTrendSlots] = {};
  uint32_t colors[kNbTrendSlots] = {};
  int32_t trend_index = 0;
  int32_t flag_alarm = 0;
  int32_t flag_embole = 0;
  uint8_t paramEmb[kParamEmbSize] = {};  // the emboli detection parameters as stored
  int32_t flag_monitoring = 0;
  int32_t mode_module_Q7 = 0;            // only with the input slots
  InputIndex inputs[kNbInputEntries] = {};
  ParamSpectre paramSpectre = {};        // only in the current layout
};

// TO records the block holds for its gates.
int countTORecords(const StructSondeArchive gates[4]);

// Writes the block as `mode` asks; 0, or -1 when a write failed (with its
// message). The trend slots take the current layout exactly when the mode
// word carries it, so the reader of the same word reads them back.
int writeConfigurationBlock(FILE* file, uint32_t mode, const ConfigurationBlock& block);

// Reads a block written with `mode`, never past byte offset `end` (-1: the
// end of the file); 0, or -1 with a message when the file is cut short or a
// value is out of range (layout, configuration number, gate records, trend
// slots, M-mode settings), the fault as a user reads it in `why`. Zero
// spectrum parameters take their defaults (threshold 20, word 16 100,
// M-mode gains 6). Old-layout trend slots are converted.
int readConfigurationBlock(FILE* file, uint32_t mode, ConfigurationBlock* block, long end = -1,
                           std::string* why = nullptr);
// Reads a whole preset file from its start: the mode word, the block and
// nothing after it, never past byte offset `end` (-1: the end of the file).
// 0, or -1 with a message naming `path` and, in `why`, the fault as a user
// reads it. Read whole before anything is used, by tcdmonitor at its start
// and by tcdhome before it imports a preset.
int readConfigurationPreset(FILE* file, const char* path, uint32_t* mode, ConfigurationBlock* block,
                            std::string* why = nullptr, long end = -1);
