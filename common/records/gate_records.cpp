/*
 * Converts gate records to and from their stored bytes, checks their ranges, and owns the globals
 * that say which record each of the four gates uses. Constant factory records are expanded into
 * the DefaultPen records, these are copied into the CurrentPen records, and pCurrentDopp points
 * the gates at the copies. transfertDefaultDopp must run before initCurrentDopp or
 * loadDefaultParameters, which would otherwise copy zeroed records. Edits made through
 * pCurrentDopp are kept by saveCurrentDopp, which also stores the partner gate that getCanalLinked
 * finds.
 */
#include "common/records/gate_records.h"

#include "common/records/byte_codec.h"
#include "devlib/board_tables.h"
#include "common/records/probe_physics.h"

// Ties the struct to the stored offsets listed below at points where a moved or resized member, or
// alignment padding, would shift what follows.
static_assert(offsetof(StructSondeArchive, modeEmbole) == 16 && offsetof(StructSondeArchive, speedSlider) == 24 &&
              offsetof(StructSondeArchive, reserved28) == 28 && offsetof(StructSondeArchive, signe) == 32 &&
              offsetof(StructSondeArchive, vesselName) == 40 && offsetof(StructSondeArchive, indexChoice) == 88);

// ---- stored form ----

namespace {

// The stored offsets of each field, named once for both directions; the
// reserved bytes (9, 12, 22, 28-31) are not fields: written 0, not read.
constexpr auto sondeArchiveFields = [](auto& s, const auto& c) {
  c(0, s.power);
  c(1, s.depth);
  c(2, s.gate);
  c(3, s.probeCode);
  c(4, s.probeType);
  c(5, s.gateNumber);
  c(6, s.linkable);
  c(7, s.baseline);
  c(8, s.speed);
  c(10, s.diameter);
  c(11, s.resolution);
  c(13, s.courbe);
  c(14, s.modeHS);
  c(15, s.sound);
  c(16, s.modeEmbole);
  c(20, s.gain);
  c(21, s.filter);
  c(23, s.recordRevision);
  c(24, s.speedSlider);
  c(26, s.speedSlider2);
  c(32, s.signe);
  c(33, s.scaleUnit);
  c(34, s.signMode);
  c(35, s.angle);
  c(36, s.probeIndex);
  c(37, s.depthGated);
  c(38, s.gap);
  c(39, s.side);
  c(40, s.vesselName);
  // 24 words of four bytes take 88 to 183 and so end the record at exactly 184 bytes.
  c(88, s.indexChoice);
};

}  // namespace

void encodeStructSondeArchive(const StructSondeArchive& s, uint8_t out[kStructSondeArchiveSize]) {
  records::encodeRecord(s, out, kStructSondeArchiveSize, sondeArchiveFields);
}

bool decodeStructSondeArchive(const uint8_t* in, size_t size, StructSondeArchive& s) {
  return records::decodeRecord("gate", in, size, kStructSondeArchiveSize, s, sondeArchiveFields);
}

namespace {

// Probe types 1-17 of the factory table; 0 is a gate without a probe.
constexpr int kMaxProbeType = 17;
// The gap control and dialog stop here; the board's M-mode window spans as many steps.
constexpr int kMaxGapSteps = 32;

}  // namespace

// The checks stop at the first failure, so the name returned is that of the earliest bad field.
// Codes and flags are tested here; the board settings go to gateSettingOutOfRange, whose answer is
// passed on unchanged.
const char* gateRecordOutOfRange(const StructSondeArchive& s) {
  if (s.probeType > kMaxProbeType) return "probe type";
  // 0 is the no-probe record; 1 and 2 the first and second gate of a probe.
  if (s.gateNumber > 2) return "gate number";
  if (s.depthGated > 1) return "depth-gated flag";
  if (s.gap > kMaxGapSteps) return "gap";
  // The frequency as the record is built from it: an unknown probe code is 2 MHz.
  const int mhz = isProbeFrequency(s.probeCode) ? s.probeCode : 2;
  // A gate without a probe is checked as not depth-gated, whatever its stored flag says.
  // High-speed mode raises the resolution code by 3, so a stored 3 is checked as 6.
  const BoardGateSettings settings{mhz,        s.probeType != 0 ? s.depthGated : 0,
                              s.power,    s.depth,
                              s.gate,     s.resolution + (s.modeHS == 1 ? 3 : 0),
                              s.filter,   s.gain};
  return gateSettingOutOfRange(settings);
}

// The depths matter only when at least one gate would pair with the other, and the order of the
// arguments makes no difference. For a pair, depths 12 and 45 are 33 apart and give the name; 34
// and 40 are 6 apart and give nullptr.
const char* gatePairOutOfRange(const StructSondeArchive& first, const StructSondeArchive& second) {
  // The pairing rule of getCanalLinked, on the stored records, from either
  // gate. A gate without a probe pairs with nothing: its record keeps the
  // flags of the no-probe default and a depth no control ever moves.
  auto pairs = [](const StructSondeArchive& g, const StructSondeArchive& other) {
    return g.probeType != 0 && g.depthGated != 0 && g.probeType != 5 && g.probeType != 10 && g.linkable == 1 &&
           other.probeType != 0;
  };
  // Both directions are tried because the flags are read from g alone, while the other gate only
  // has to carry a probe.
  if (!pairs(first, second) && !pairs(second, first)) return nullptr;
  const int apart = first.depth > second.depth ? first.depth - second.depth : second.depth - first.depth;
  return apart > kMaxGapSteps ? "depths of the paired gates" : nullptr;
}

// ---- factory defaults ----

namespace {

// One row of the factory table, with just the values that differ between kinds; makeRef supplies
// the rest. Rows are filled by position, so swapping two uint8_t members would still compile and
// silently exchange their columns.
struct KindRow {
  uint8_t probeType, probeCode, depth, gate, gateNumber, diameter, filter, angle, probeIndex, gap, side;
  uint8_t recordRevision, signMode;
  bool toIndices;  // indices 17, 18, 19, 20 instead of 0, 1, 5, 12
};

// Starts from a zeroed record, so whatever is not assigned here, such as the vessel name, the
// sliders and the reserved bytes, stays 0.
constexpr StructSondeArchive makeRef(const KindRow& r) {
  StructSondeArchive s{};
  s.probeType = r.probeType;
  s.probeCode = r.probeCode;
  s.depth = r.depth;
  s.gate = r.gate;
  s.gateNumber = r.gateNumber;
  s.diameter = r.diameter;
  s.filter = r.filter;
  s.angle = r.angle;
  s.probeIndex = r.probeIndex;
  s.gap = r.gap;
  s.side = r.side;
  s.recordRevision = r.recordRevision;
  s.signMode = r.signMode;
  s.power = 0;
  s.linkable = 1;
  s.baseline = 32;
  s.speed = 1;
  s.resolution = 3;
  s.courbe = 1;
  s.modeHS = 0;
  s.sound = 1;
  s.gain = 12;
  s.scaleUnit = 2;
  s.depthGated = 1;
  const uint32_t ids[4] = {r.toIndices ? 17u : 0u, r.toIndices ? 18u : 1u, r.toIndices ? 19u : 5u,
                           r.toIndices ? 20u : 12u};
  // Each index takes 6 words with its id first, so the ids land in words 0, 6, 12 and 18. With
  // toIndices set they are 17, 18, 19 and 20.
  for (int i = 0; i < 4; ++i) s.indexChoice[6 * i] = ids[i];
  return s;
}

// The zeroing leaves probe type 0, which is what marks a gate as unused. Code 255 is no probe
// frequency, so the range check takes it as 2 MHz.
constexpr StructSondeArchive makeNone() {
  StructSondeArchive s{};
  s.probeCode = 255;
  return s;
}

//                        type code depth gate gNo diam filt angle pIdx gap side rev sMode TO
constexpr KindRow k4M1g1{1, 4, 12, 6, 1, 10, 0, 60, 2, 0, 3, 0, 1, false};
// For types 1, 2, 11 and 15 only gateNumber and depth tell the two gates' rows apart; the 1, 2 and
// 16 MHz pairs have a type for each gate.
constexpr KindRow k4M1g2{1, 4, 20, 6, 2, 10, 0, 60, 2, 0, 3, 0, 1, false};
constexpr KindRow k8M1g1{2, 8, 12, 6, 1, 10, 0, 60, 3, 0, 3, 0, 1, false};
constexpr KindRow k8M1g2{2, 8, 20, 6, 2, 10, 0, 60, 3, 0, 3, 0, 1, false};
constexpr KindRow k2M1g1{3, 2, 34, 6, 1, 15, 0, 0, 1, 6, 1, 0, 1, false};
constexpr KindRow k2M1g2{4, 2, 40, 6, 2, 15, 0, 0, 1, 6, 1, 0, 1, false};
constexpr KindRow k2M1g12{5, 2, 34, 6, 1, 15, 0, 0, 1, 6, 1, 0, 1, false};
constexpr KindRow k2M2g1{6, 2, 34, 6, 1, 15, 0, 0, 1, 6, 2, 0, 1, false};
constexpr KindRow k2M2g2{7, 2, 40, 6, 2, 15, 0, 0, 1, 6, 2, 0, 1, false};
constexpr KindRow k16Mg1{8, 16, 34, 6, 1, 15, 0, 60, 4, 6, 3, 0, 1, false};
constexpr KindRow k16Mg2{9, 16, 40, 6, 2, 15, 0, 60, 4, 6, 3, 0, 1, false};
constexpr KindRow k16Mg12{10, 16, 34, 6, 1, 15, 0, 60, 4, 6, 3, 0, 1, false};
constexpr KindRow kTO1g1{11, 4, 12, 6, 1, 25, 3, 45, 0, 0, 3, 1, 2, true};
constexpr KindRow kTO1g2{11, 4, 24, 6, 2, 25, 3, 45, 0, 0, 3, 1, 2, true};
constexpr KindRow kSS1g1{15, 4, 12, 6, 1, 25, 3, 0, 0, 0, 3, 0, 2, true};
constexpr KindRow kSS1g2{15, 4, 24, 6, 2, 25, 3, 0, 0, 0, 3, 0, 2, true};
constexpr KindRow k1M1g1{12, 1, 34, 6, 1, 15, 0, 0, 1, 6, 1, 0, 1, false};
constexpr KindRow k1M1g2{13, 1, 40, 6, 2, 15, 0, 0, 1, 6, 1, 0, 1, false};
constexpr KindRow k1M1g12{14, 1, 34, 6, 1, 15, 0, 0, 1, 6, 1, 0, 1, false};
constexpr KindRow k1M2g1{16, 1, 34, 6, 1, 15, 0, 0, 1, 6, 2, 0, 1, false};
constexpr KindRow k1M2g2{17, 1, 40, 6, 2, 15, 0, 0, 1, 6, 2, 0, 1, false};

}  // namespace

const StructSondeArchive DefaultPenNone_ref = makeNone();
// Kind names such as 4M1g1 begin with a digit and are no identifiers by themselves; pasted behind
// k or DefaultPen they become valid names.
#define TCD_DEFINE_REF(kind) const StructSondeArchive DefaultPen##kind##_ref = makeRef(k##kind);
TCD_DEFINE_REF(4M1g1) TCD_DEFINE_REF(4M1g2) TCD_DEFINE_REF(8M1g1) TCD_DEFINE_REF(8M1g2) TCD_DEFINE_REF(2M1g1)
TCD_DEFINE_REF(2M1g2) TCD_DEFINE_REF(2M1g12) TCD_DEFINE_REF(2M2g1) TCD_DEFINE_REF(2M2g2) TCD_DEFINE_REF(16Mg1)
TCD_DEFINE_REF(16Mg2) TCD_DEFINE_REF(16Mg12) TCD_DEFINE_REF(TO1g1) TCD_DEFINE_REF(TO1g2) TCD_DEFINE_REF(SS1g1)
TCD_DEFINE_REF(SS1g2) TCD_DEFINE_REF(1M1g1) TCD_DEFINE_REF(1M1g2) TCD_DEFINE_REF(1M1g12) TCD_DEFINE_REF(1M2g1)
TCD_DEFINE_REF(1M2g2)
#undef TCD_DEFINE_REF

#define TCD_DEFINE_PEN(kind) DoppGate DefaultPen##kind, CurrentPen##kind;
TCD_PEN_KINDS(TCD_DEFINE_PEN)
#undef TCD_DEFINE_PEN

#define TCD_REF_ADDRESS(kind) &DefaultPen##kind##_ref,
const StructSondeArchive* const defaultPenRef[PEN_KIND_COUNT] = {TCD_PEN_KINDS(TCD_REF_ADDRESS)};
#undef TCD_REF_ADDRESS
#define TCD_DEFAULT_ADDRESS(kind) &DefaultPen##kind,
// The tables follow the order of TCD_PEN_KINDS, which is also that of PenKind, so one index
// selects the same kind in all of them.
DoppGate* const defaultPen[PEN_KIND_COUNT] = {TCD_PEN_KINDS(TCD_DEFAULT_ADDRESS)};
#undef TCD_DEFAULT_ADDRESS
#define TCD_CURRENT_ADDRESS(kind) &CurrentPen##kind,
DoppGate* const currentPen[PEN_KIND_COUNT] = {TCD_PEN_KINDS(TCD_CURRENT_ADDRESS)};
#undef TCD_CURRENT_ADDRESS

DoppGate CurrentPenTemp1g1, CurrentPenTemp1g2, CurrentPenTemp2g1, CurrentPenTemp2g2;
// Unused gates share the one CurrentPenNone instead of holding null, so readers need no null
// check, but a write through one unused gate shows in the others.
DoppGate* pCurrentDopp[4] = {&CurrentPenNone, &CurrentPenNone, &CurrentPenNone, &CurrentPenNone};

int num_config = 1;
char name_config[51];
int NtC[4] = {0, -1, -1, -1};
int nb_spectre_aff = 1;
int mode_widget = 1;
int mode_bilateral = 0;
int mode_multiporte = 0;

// fillStructSondeProg also works out members that are not stored, such as freqCode and coefPtMM.
void transfertDefaultDopp() {
  for (int k = 0; k < PEN_KIND_COUNT; ++k) fillStructSondeProg(defaultPen[k], defaultPenRef[k]);
}

// Copies by value and leaves pCurrentDopp alone: a gate that points at a current record keeps its
// pointer but sees factory values again.
void initCurrentDopp() {
  CurrentPenTemp1g1 = DefaultPen2M1g1;
  CurrentPenTemp1g2 = DefaultPen2M1g2;
  CurrentPenTemp2g1 = DefaultPen2M2g1;
  CurrentPenTemp2g2 = DefaultPen2M2g2;
  for (int k = 0; k < PEN_KIND_COUNT; ++k) *currentPen[k] = *defaultPen[k];
}

// Discards everything saveCurrentDopp has remembered. The layout is not touched, so getModeConfig
// has to be called with the same number to keep panes and gates in step.
void loadDefaultParameters(int config) {
  initCurrentDopp();
  DoppGate* const none = &CurrentPenNone;
  DoppGate* rows[4];
  switch (config) {
    case 1: rows[0] = &CurrentPen2M1g1, rows[1] = none, rows[2] = none, rows[3] = none; break;
    case 2: rows[0] = &CurrentPen4M1g1, rows[1] = &CurrentPen2M1g12, rows[2] = none, rows[3] = none; break;
    case 3: rows[0] = &CurrentPen2M1g1, rows[1] = none, rows[2] = &CurrentPen2M2g1, rows[3] = none; break;
    case 4: rows[0] = &CurrentPen2M1g1, rows[1] = &CurrentPen2M1g2, rows[2] = none, rows[3] = none; break;
    case 5: rows[0] = &CurrentPen16Mg1, rows[1] = &CurrentPen16Mg2, rows[2] = none, rows[3] = none; break;
    case 6: rows[0] = &CurrentPen4M1g1, rows[1] = &CurrentPen2M1g12, rows[2] = &CurrentPen2M2g1, rows[3] = none; break;
    case 7: rows[0] = &CurrentPen4M1g1, rows[1] = none, rows[2] = &CurrentPen2M2g1, rows[3] = &CurrentPen2M2g2; break;
    case 9: rows[0] = &CurrentPen1M1g1, rows[1] = &CurrentPen1M1g2, rows[2] = none, rows[3] = none; break;
    case 10:
      rows[0] = &CurrentPen1M1g1, rows[1] = &CurrentPen1M1g2, rows[2] = &CurrentPen1M2g1, rows[3] = &CurrentPen1M2g2;
      break;
    // Configuration 8 comes here together with numbers outside the table; getModeConfig has a row
    // for 8 but shows the others in one pane.
    default:
      rows[0] = &CurrentPen2M1g1, rows[1] = &CurrentPen2M1g2, rows[2] = &CurrentPen2M2g1, rows[3] = &CurrentPen2M2g2;
      break;
  }
  for (int g = 0; g < 4; ++g) pCurrentDopp[g] = rows[g];
}

// In each row nb equals the number of ntc entries that are not -1. Configuration 7 shows gates 0,
// 2 and 3, passing over gate 1, which has no probe there.
void getModeConfig(int config) {
  struct Mode { int ntc[4], nb, widget, bilateral, multiporte; };
  Mode m;
  switch (config) {
    case 2: m = {{0, 1, -1, -1}, 2, 2, 0, 0}; break;
    case 3: m = {{0, 2, -1, -1}, 2, 2, 1, 0}; break;
    case 4: case 5: case 9: m = {{0, 1, -1, -1}, 2, 2, 0, 1}; break;
    case 6: m = {{0, 1, 2, -1}, 3, 3, 0, 0}; break;
    case 7: m = {{0, 2, 3, -1}, 3, 3, 0, 1}; break;
    case 8: case 10: m = {{0, 1, 2, 3}, 4, 3, 1, 1}; break;
    default: m = {{0, -1, -1, -1}, 1, 1, 0, 0}; break;
  }
  for (int i = 0; i < 4; ++i) NtC[i] = m.ntc[i];
  nb_spectre_aff = m.nb;
  mode_widget = m.widget;
  mode_bilateral = m.bilateral;
  mode_multiporte = m.multiporte;
}

int getCanalLinked(int g) {
  if (g < 0 || g > 3) return -1;
  const DoppGate* r = pCurrentDopp[g];
  // Flipping the lowest bit stays within the unit: 0 and 1 swap, as do 2 and 3.
  const int other = g ^ 1;
  if (r->depthGated == 0 || r->probeType == 5 || r->probeType == 10 || r->linkable != 1) return -1;
  if (pCurrentDopp[other]->probeType == 0) return -1;
  return other;
}

// Types 4, 7, 9, 13 and 17 mark second gates. Like 0 and 15 they match no case and store nothing,
// so their settings are kept only when the paired first gate is saved.
void saveCurrentDopp(int g) {
  if (g < 0 || g > 3) return;
  const DoppGate* r = pCurrentDopp[g];
  DoppGate* store = nullptr;
  DoppGate* secondStore = nullptr;  // for the paired gate of a first-gate kind
  switch (r->probeType) {
    case 1: store = &CurrentPen4M1g1, secondStore = &CurrentPen4M1g2; break;
    case 2: store = &CurrentPen8M1g1, secondStore = &CurrentPen8M1g2; break;
    case 3: store = &CurrentPen2M1g1, secondStore = &CurrentPen2M1g2; break;
    case 5: store = &CurrentPen2M1g12; break;
    case 6: store = &CurrentPen2M2g1, secondStore = &CurrentPen2M2g2; break;
    case 8: store = &CurrentPen16Mg1, secondStore = &CurrentPen16Mg2; break;
    case 10: store = &CurrentPen16Mg12; break;
    case 11: store = &CurrentPenTO1g1, secondStore = &CurrentPenTO1g2; break;
    case 12: store = &CurrentPen1M1g1, secondStore = &CurrentPen1M1g2; break;
    case 14: store = &CurrentPen1M1g12; break;
    case 16: store = &CurrentPen1M2g1, secondStore = &CurrentPen1M2g2; break;
    default: return;
  }
  // The gate may already point at its store.
  const int paired = r->depthGated == 1 ? getCanalLinked(g) : -1;
  if (store != r) *store = *r;
  // Types 5, 10 and 14 leave secondStore null and save one record. For a linked 16 MHz pair at
  // depths 40 and 45, saving gate 0 puts 40 in CurrentPen16Mg1 and 45 in CurrentPen16Mg2.
  if (secondStore && paired >= 0 && secondStore != pCurrentDopp[paired]) *secondStore = *pCurrentDopp[paired];
}
