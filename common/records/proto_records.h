// The protocol and examination records of tcddiag as they lie in protocol,
// examination and restore files: plain little-endian structs, written whole.
// tcdhome reads them too, to check a protocol before it imports one.
// Fields that held 32-bit pointers in the stored layout are 4-byte slots that
// are always written as 0 and replaced on reading; the in-memory links live
// beside the record (tcddiag's examination model).
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/processing/param_spectre.h"

// A stored 32-bit pointer: meaningless in a file, always written as 0.
using PtrSlot = uint32_t;

// Header of a protocol file, and body of the examination file's 0x200 section.
struct ProtoHeader {
  char name[32];             // protocol name, NUL-terminated
  uint8_t flag_live;         // 32: cleared when a protocol is loaded and the live window is set up
  uint8_t editor33[39];      // 33-71: protocol editor data, carried unchanged
  uint8_t flag_exam_saved;   // 72: 1 once the examination file was written
  uint8_t flag_explorer;     // 73: open-ended vessel list
  // 74-75: territories of the vessel dialog's name list, one bit each
  // (common/vessels/vessel_editor.h). A protocol's value, set by the outside
  // protocol editor, is the initial mask; the vessel dialog writes it;
  // everything else carries it, and the examination file keeps it.
  uint16_t territoire;
  PtrSlot slot_vessels;      // 76
  uint32_t nb_vaisseau;      // 80: vessel count
  PtrSlot slot_patient;      // 84
  PtrSlot slot_user;         // 88
};
static_assert(sizeof(ProtoHeader) == 92);
static_assert(offsetof(ProtoHeader, flag_exam_saved) == 72);
static_assert(offsetof(ProtoHeader, territoire) == 74);
static_assert(offsetof(ProtoHeader, nb_vaisseau) == 80);

// Side codes of a vessel.
enum : uint16_t { SIDE_RIGHT = 1, SIDE_LEFT = 2, SIDE_NONE = 3 };

// One vessel of a protocol or examination.
struct Vaisseau {
  char name[48];               // base name then one "+" per earlier same vessel
  uint8_t removed;             // 48: 1 = left out of the review, pairing and counting
  uint8_t carried49;           // 49
  uint8_t name_confirmed;      // 50
  uint8_t editor51[77];        // 51-127: protocol editor data, carried unchanged
  uint16_t side;               // 128: 1 right, 2 left, 3 none (0 reads as right, >3 as none)
  uint8_t carried130[2];       // 130-131
  PtrSlot slot_param;          // 132
  PtrSlot slot_blocks;         // 136
  char file_name[20];          // 140: "file_vaisseau%d"
  uint8_t acquired;            // 160
  // The review rewrites the next two; no stored layout names their place, so
  // they take the free bytes after the acquired flag.
  uint8_t position;            // 161: index of the vessel in the list
  uint8_t single_slot;         // 162: 1 = one review slot alone, not counted
  uint8_t carried163;          // 163
  int32_t first_valid_col;     // 164: first valid column of the stored ring (time order)
  int32_t first_displayed_col; // 168: first displayed column when frozen
  PtrSlot slot_visavis;        // 172
  // Free remark of the vessel. Its first four bytes are cleared when a
  // protocol is read, which empties the remark of a protocol's vessels.
  char remark[60];             // 176-235
  uint8_t carried236[4];       // 236-239
};
static_assert(sizeof(Vaisseau) == 240);
static_assert(offsetof(Vaisseau, side) == 128);
static_assert(offsetof(Vaisseau, file_name) == 140);
static_assert(offsetof(Vaisseau, acquired) == 160);
static_assert(offsetof(Vaisseau, position) == 161);
static_assert(offsetof(Vaisseau, single_slot) == 162);
static_assert(offsetof(Vaisseau, first_valid_col) == 164);
static_assert(offsetof(Vaisseau, slot_visavis) == 172);
static_assert(offsetof(Vaisseau, remark) == 176);

// One of the six index slots of a vessel (six 32-bit words).
struct IndexSlot {
  uint32_t id;         // index identifier
  uint32_t carried;    // carried unchanged
  uint32_t valid_n;    // validity of the reverse value
  uint32_t valid_p;    // validity of the forward value
  float value_n;       // reverse value
  float value_p;       // forward value
};
static_assert(sizeof(IndexSlot) == 24);

// Doppler settings and stored results of one vessel; also the per-probe records.
struct ParamDop {
  uint8_t powerconsigne;       // 0
  uint8_t depth;               // 1
  uint8_t gate;                // 2
  uint8_t probefrequency;      // 3: 1 (1.6 MHz), 2, 4, 8, 16
  uint8_t decalage;            // 4: baseline shift
  uint8_t speed;               // 5
  uint8_t flag_probe_record;   // 6: 1 = take the whole current probe record at each start
  uint8_t diameter;            // 7
  uint8_t resolcode;           // 8
  uint8_t mode_curseur;        // 9: 1 = indices from the operator's cursors
  uint8_t courbe_aff;          // 10
  uint8_t mode_hs;             // 11
  uint16_t pos_curseur[2];     // 12, 14: velocity cursors
  uint8_t gain;                // 16
  uint8_t filtre;              // 17
  uint8_t indiceP;             // 18: forward indices on
  uint8_t indiceN;             // 19: reverse indices on
  uint32_t time_frozen;        // 20: HHMMSS, 0 while acquiring
  uint16_t pos_rc[2];          // 24, 26: RC cursors
  uint8_t signe;               // 28
  uint8_t type_resol;          // 29
  uint8_t type_probe;          // 30: 2 on a 4 MHz probe = TO probe
  int8_t angle;                // 31
  uint8_t carried32;           // 32
  int8_t pulse;                // 33
  uint8_t modeEnvOnly;         // 34
  int8_t version;              // 35: below 2 = older record
  ParamSpectre spectre;        // 36-103: display parameters of the vessel
  IndexSlot indice[6];         // 104-247
};
static_assert(sizeof(ParamDop) == 248);
static_assert(offsetof(ParamDop, time_frozen) == 20);
static_assert(offsetof(ParamDop, signe) == 28);
static_assert(offsetof(ParamDop, version) == 35);
static_assert(offsetof(ParamDop, spectre) == 36);
static_assert(offsetof(ParamDop, indice) == 104);

// The settings record of older protocol files: bytes 0-35 as ParamDop, then
// the six index slots; no display parameters.
struct ParamDop_old {
  uint8_t head[36];
  IndexSlot indice[6];
};
static_assert(sizeof(ParamDop_old) == 180);

// One displayed column of a stored vessel (148 16-bit words).
struct SpectrumBlock {
  uint16_t w[148];
};
static_assert(sizeof(SpectrumBlock) == 296);

// Block table of an acquired vessel: one block per displayed pixel column;
// the examination file keeps the last 512.
constexpr int NB_BLOCKS_VESSEL = 800;
constexpr int FIRST_BLOCK_STORED = 288;
constexpr int NB_BLOCKS_STORED = NB_BLOCKS_VESSEL - FIRST_BLOCK_STORED;

// First word of a file: byte 0 the kind, then layout flags.
constexpr uint32_t VERSION_PROTO = 0x01010001;
constexpr uint32_t VERSION_EXAM_DIAG = 0x03010001;
