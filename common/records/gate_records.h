// Gate records of tcdmonitor: the in-memory DoppGate of each of the four
// gates (two Doppler units of two gates each), its stored form
// StructSondeArchive, the factory default and "current" record of every
// probe kind, the records that each configuration number uses and the
// window layout of each configuration.
#pragma once
#include <cstddef>
#include <cstdint>

// The gate record (192 bytes in memory; stored as StructSondeArchive).
struct DoppGate {
  uint8_t power;        // emission power index 0-7
  uint8_t depth;        // depth in steps
  uint8_t gate;         // sample-volume size (window)
  uint8_t freqCode;     // probe frequency code 1 (1.6 MHz), 2, 4, 8, 16; not stored
  uint8_t probeCode;    // probe code as stored (255 in the no-probe record)
  uint8_t probeType;    // 0 = gate unused, else the probe and gate kind
  uint8_t gateNumber;   // 1 or 2: first or second gate of its probe
  uint8_t linkable;     // 1: may be paired with the other gate of its probe
  uint8_t baseline;     // zero line at bin 2 x baseline
  uint8_t speed;        // sweep speed
  uint8_t diameter;     // vessel diameter, mm
  uint8_t resolution;   // resolution code
  uint8_t courbe;       // displayed curves, bits 1, 2, 4
  uint8_t modeHS;       // high-speed mode
  uint8_t sound;        // loudspeaker of this gate on
  uint32_t modeEmbole;  // emboli mode last given to the board
  uint8_t gain;         // display gain
  uint8_t filter;       // filter index
  uint8_t buildMark;    // 4 when built from a stored record; not stored
  float coefPtMM;       // mm per depth step; not stored
  float frequency;      // probe MHz; not stored
  uint8_t recordRevision;
  uint16_t speedSlider;
  uint16_t speedSlider2;
  uint8_t signe;
  uint8_t scaleUnit;    // 2: velocities; else kHz
  uint8_t signMode;
  uint8_t angle;        // insonation angle, degrees
  uint8_t probeIndex;
  uint8_t depthGated;   // 1: pulsed emission with depth, window, power
  uint8_t gap;          // depth difference to the paired gate
  uint8_t side;         // 1 right, 2 left, else none
  // Zero-terminated UTF-8: at most 48 bytes as the vessel editor stores
  // it; the stored form keeps 47 bytes and its terminator.
  char vesselName[50];
  uint32_t indexChoice[24];  // four indices of 6 words: id, 0, validities, values
};
static_assert(sizeof(DoppGate) == 192);
static_assert(offsetof(DoppGate, modeEmbole) == 16 && offsetof(DoppGate, coefPtMM) == 24 &&
              offsetof(DoppGate, speedSlider) == 34 && offsetof(DoppGate, vesselName) == 46 &&
              offsetof(DoppGate, indexChoice) == 96);

// The stored form, 184 bytes little-endian (see encodeStructSondeArchive).
struct StructSondeArchive {
  uint8_t power, depth, gate, probeCode, probeType, gateNumber, linkable, baseline, speed;
  uint8_t reserved9;
  uint8_t diameter, resolution;
  uint8_t reserved12;
  uint8_t courbe, modeHS, sound;
  uint32_t modeEmbole;
  uint8_t gain, filter;
  uint8_t reserved22;
  uint8_t recordRevision;
  uint16_t speedSlider, speedSlider2;
  uint32_t reserved28;  // a pointer slot of the stored layout, written as 0
  uint8_t signe, scaleUnit, signMode, angle, probeIndex, depthGated, gap, side;
  char vesselName[48];
  uint32_t indexChoice[24];
};
constexpr size_t kStructSondeArchiveSize = 184;
static_assert(sizeof(StructSondeArchive) == kStructSondeArchiveSize);

// Field by field; reserved bytes are written as zero and never read.
void encodeStructSondeArchive(const StructSondeArchive& s, uint8_t out[kStructSondeArchiveSize]);
bool decodeStructSondeArchive(const uint8_t* in, size_t size, StructSondeArchive& s);
// nullptr when the stored record's settings lie in the ranges the board
// tables take, else the name of the first that does not.
const char* gateRecordOutOfRange(const StructSondeArchive& s);
// nullptr unless the two gates of one probe, paired as the depth and gap
// controls pair them, lie further apart than the gap control reaches.
const char* gatePairOutOfRange(const StructSondeArchive& first, const StructSondeArchive& second);

// The 22 probe kinds, in the order of the factory table.
enum PenKind {
  PEN_None, PEN_4M1g1, PEN_4M1g2, PEN_8M1g1, PEN_8M1g2, PEN_2M1g1, PEN_2M1g2, PEN_2M1g12, PEN_2M2g1, PEN_2M2g2,
  PEN_16Mg1, PEN_16Mg2, PEN_16Mg12, PEN_TO1g1, PEN_TO1g2, PEN_SS1g1, PEN_SS1g2, PEN_1M1g1, PEN_1M1g2, PEN_1M1g12,
  PEN_1M2g1, PEN_1M2g2, PEN_KIND_COUNT
};

#define TCD_PEN_KINDS(X)                                                                                  \
  X(None) X(4M1g1) X(4M1g2) X(8M1g1) X(8M1g2) X(2M1g1) X(2M1g2) X(2M1g12) X(2M2g1) X(2M2g2) X(16Mg1)     \
  X(16Mg2) X(16Mg12) X(TO1g1) X(TO1g2) X(SS1g1) X(SS1g2) X(1M1g1) X(1M1g2) X(1M1g12) X(1M2g1) X(1M2g2)

#define TCD_DECLARE_PEN(kind)                      \
  extern const StructSondeArchive DefaultPen##kind##_ref; \
  extern DoppGate DefaultPen##kind;                \
  extern DoppGate CurrentPen##kind;
TCD_PEN_KINDS(TCD_DECLARE_PEN)
#undef TCD_DECLARE_PEN

// By kind, for loops.
extern const StructSondeArchive* const defaultPenRef[PEN_KIND_COUNT];
extern DoppGate* const defaultPen[PEN_KIND_COUNT];
extern DoppGate* const currentPen[PEN_KIND_COUNT];

extern DoppGate CurrentPenTemp1g1, CurrentPenTemp1g2, CurrentPenTemp2g1, CurrentPenTemp2g2;

// The record of each gate.
extern DoppGate* pCurrentDopp[4];

// Configuration number 1..10 (1 at start) and its name.
extern int num_config;
extern char name_config[51];

// Layout of the configuration (getModeConfig).
extern int NtC[4];             // gate shown in each pane, -1 none
extern int nb_spectre_aff;     // spectra shown
extern int mode_widget;        // 1 one large pane, 2 two wide panes, 3 small panes
extern int mode_bilateral;
extern int mode_multiporte;

// Builds the 22 default records from their stored-form tables.
void transfertDefaultDopp();
// Working records and every current record from the defaults.
void initCurrentDopp();
// initCurrentDopp, then the gates' records for the configuration.
void loadDefaultParameters(int config);
void getModeConfig(int config);
// Remembers gate g's settings as the current record of its probe kind, and
// its paired gate's as the matching second-gate kind.
void saveCurrentDopp(int g);
// The other gate of g's unit (0 with 1, 2 with 3) when the two are paired:
// -1 for a gate above 3, when g is not depth-gated, has type 5 or 10 or is
// not linkable, or when the other gate has no probe.
int getCanalLinked(int g);
