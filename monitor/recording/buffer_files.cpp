#include "monitor/recording/buffer_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/archive/atomic_file.h"
#include "common/archive/section_img.h"
#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/gate_binding.h"
#include "common/processing/traitement_spectre.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/intake/column_processing.h"
#include "monitor/state/intake_state.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/crash_restore.h"
#include "monitor/recording/pending_events.h"
#include "monitor/recording/recording_alerts.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/recording/writer_thread.h"
#include "monitor/state/event_list.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "platform/devroot.h"
#include "monitor/state/draw_state.h"
#include "platform/files/regular_file.h"

std::atomic<int> nb_buffer_file{0};
int num_last_colonne = 0;
int mode_record_event = 1;
uint32_t code_archive_monit = kCurrentBufferLayout;

namespace {

constexpr size_t kSpectreRow = sizeof(ColonneSpectre);
constexpr size_t kModeMRow = sizeof(ColonneModeM);
constexpr size_t kSoundRow = sizeof(ColonneSoundTrack);
constexpr size_t kCalculRow = sizeof(CalculRecord);
constexpr size_t kInputRow = sizeof(ColonneInput);
constexpr size_t kModeMParamBytes = 32;  // bytes 32-63 of an M-mode column
// Sections of an event window file.
constexpr uint32_t kSectionEventModeM = 0x300;
constexpr uint32_t kSectionEventSound = 0x400;

bool active(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }
int units() { return getNbMaxKavirex(mode_bilateral); }
bool currentLayout() { return code_archive_monit == kCurrentBufferLayout; }
// Gate blocks of a file: active gates in the current layout, all four in the older one.
bool hasBlock(int g) { return !currentLayout() || active(g); }

// Writes `count` rows reached through a pointer table; false on a short write.
template <typename Row>
bool writeRows(FILE* f, Row* const* table, int first, int count) {
  for (int i = 0; i < count; ++i)
    if (fwrite(table[first + i], sizeof(Row), 1, f) != 1) return false;
  return true;
}

// Reads up to `count` rows; returns the rows read (a file that ends early
// leaves the remaining rows as they were).
template <typename Row>
int readRows(FILE* f, Row* const* table, int first, int count) {
  for (int i = 0; i < count; ++i)
    if (fread(table[first + i], sizeof(Row), 1, f) != 1) return i;
  return count;
}

// Reads `count` rows meant for ring positions first .. first + count - 1 of
// the area starting at table[base]; rows whose position falls outside the
// ring are stepped over.
template <typename Row>
void readRowsInRing(FILE* f, Row* const* table, int base, int first, int count) {
  for (int i = 0; i < count; ++i) {
    const int p = first + i;
    if (p < 0 || p >= kRingLength) {
      if (std::fseek(f, long(sizeof(Row)), SEEK_CUR) != 0) return;
    } else if (fread(table[base + p], sizeof(Row), 1, f) != 1) {
      return;
    }
  }
}

bool inRing(int p) { return p >= 0 && p < kRingLength; }

// A file being written: its rows go through a large stdio buffer, and it
// replaces the final name only when every write succeeded.
class BufferFile {
 public:
  explicit BufferFile(const std::string& path) : file_(path) {}
  bool open() {
    if (!file_.open()) return false;
    setvbuf(file_.stream(), nullptr, _IOFBF, 1 << 20);
    return true;
  }
  FILE* stream() const { return file_.stream(); }
  void fail() { ok_ = false; }
  void check(bool written) { ok_ = ok_ && written; }
  bool section(uint32_t type, size_t size) {
    check(writeSectionImg(file_.stream(), type, uint32_t(size)) == 0);
    return ok_;
  }
  int finish() {
    if (!ok_) {
      std::printf("error writing %s\n", file_.path().c_str());
      file_.abandon();
      return -1;
    }
    return file_.commit() ? 1 : -1;
  }

 private:
  AtomicFile file_;
  bool ok_ = true;
};

FILE* openRead(const std::string& path) {
  FILE* f = platform::fopenRegularFile(path);
  if (f) setvbuf(f, nullptr, _IOFBF, 1 << 20);
  return f;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A section body of an unexpected size would overrun the rows it fills:
// refuse it and step over it.
bool sectionSizeOk(FILE* f, uint32_t type, uint32_t size, size_t expected, const std::string& path) {
  if (size == expected) return true;
  std::printf("section %x of %s has %u bytes, %zu expected: not read\n", type, path.c_str(), size, expected);
  std::fseek(f, long(size), SEEK_CUR);
  return false;
}

void skipUnknownSection(FILE* f, uint32_t type, uint32_t size) {
  std::printf("unknown section %x \n", type);
  std::fseek(f, long(size), SEEK_CUR);
}

// Rebuilds processed rows first .. first + count - 1 of gate g from its raw
// rows with the gate's current display parameters; each raw row gives the
// gate its high-speed mode.
void reprocess(int g, ColonneSpectre* const* raw, ColonneSpectre* const* out, int first, int count, bool event) {
  // The column step's settings, with the board stopped.
  ProcessingEnv& env = setMonitorProcessingFlags(false);
  if (event)
    initTraitementSpectreEvent(env, gateProcessing[g]);
  else
    initTraitementSpectre(g);
  DoppGate& d = *pCurrentDopp[g];
  GateSettings s = gateSettingsOf(d, g, tableaffine + 256 * g);
  for (int i = first; i < first + count; ++i) {
    // Rows not ordered yet (nothing acquired since the start) hold nothing.
    if (!raw[i] || !out[i]) continue;
    d.modeHS = uint8_t(raw[i]->w(colw::kModeHS));
    s.modeHS = d.modeHS;
    traitementSpectre(env, gateProcessing[g], s, *raw[i], *out[i]);
  }
}

// An empty processed row: no spectrum, the baseline marker only.
void blankRow(int g, ColonneSpectre& row) {
  std::memset(&row, 0, sizeof row);
  setLBasePosition(row, mode_widget == 1 ? 1 : 2, int8_t(pCurrentDopp[g]->baseline));
}

// Empty rows at order positions first .. first + count - 1 of every ring.
void clearOrderRows(int first, int count) {
  for (int g = 0; g < kNbGates; ++g)
    for (int i = first; i < first + count; ++i) {
      std::memset(bufferOrderBrut[g * kRingLength + i], 0, kSpectreRow);
      if (active(g)) blankRow(g, *bufferOrder[g * kRingLength + i]);
    }
  for (int u = 0; u < kNbUnits; ++u)
    for (int i = first; i < first + count; ++i) {
      std::memset(bufferOrderModeM[u * kRingLength + i], 0, kModeMRow);
      std::memset(bufferOrderSoundTrack[u * kRingLength + i], 0, kSoundRow);
    }
}

// ---- writing ----

int writeSpectreHalf(int n) {
  const int first = (n % 2) * kHalfRing;
  const int U = units();
  BufferFile out(bufferFilePath(liveBufferDir(), "buffSpectre", n));
  if (!out.open()) {
    std::printf("error creating buffSpectre%d: %s\n", n, std::strerror(errno));
    return -1;
  }
  FILE* f = out.stream();
  for (int g = 0; g < kNbGates; ++g)
    if (active(g)) out.check(writeRows(f, tab_ech_brut, g * kRingLength + first, kHalfRing));
  if (out.section(SECTION_MODE_M, size_t(U) * kHalfRing * kModeMRow))
    for (int u = 0; u < U; ++u) out.check(writeRows(f, tab_modeM, u * kRingLength + first, kHalfRing));
  if (out.section(SECTION_SOUND_TRACK, size_t(U) * kHalfRing * kSoundRow))
    for (int u = 0; u < U; ++u) out.check(writeRows(f, tab_sound_track, u * kRingLength + first, kHalfRing));
  return out.finish();
}

int writeCalculHalf(int n) {
  const int first = (n % 2) * kHalfRing;
  const int U = units();
  BufferFile out(bufferFilePath(liveBufferDir(), "buffCalcul", n));
  if (!out.open()) {
    std::printf("error creating buffCalcul%d: %s\n", n, std::strerror(errno));
    return -1;
  }
  FILE* f = out.stream();
  for (int g = 0; g < kNbGates; ++g)
    if (active(g)) out.check(writeRows(f, RecupCalcul, g * kRingLength + first, kHalfRing));
  if (out.section(SECTION_MODE_M_ROWS, size_t(U) * kHalfRing * kModeMParamBytes))
    for (int u = 0; u < U; ++u)
      for (int i = 0; i < kHalfRing; ++i)
        out.check(fwrite(tab_modeM[u * kRingLength + first + i]->paramModeM, kModeMParamBytes, 1, f) == 1);
  return out.finish();
}

int writeAnalogHalf(int n) {
  BufferFile out(bufferFilePath(liveBufferDir(), "buffAnalogIO", n));
  if (!out.open()) return -1;
  out.check(writeRows(out.stream(), RecupCalcul_IO, (n % 2) * kHalfRing, kHalfRing));
  return out.finish();
}

void removeHalfFiles(int n) {
  const std::string dir = liveBufferDir();
  std::remove(bufferFilePath(dir, "buffSpectre", n).c_str());
  std::remove(bufferFilePath(dir, "buffCalcul", n).c_str());
  std::remove(bufferFilePath(dir, "buffAnalogIO", n).c_str());
}

// ---- sizes the writers give ----

constexpr long kSectionHeader = long(sizeof(SectionImg));

int activeGates() {
  int n = 0;
  for (int g = 0; g < kNbGates; ++g) n += active(g) ? 1 : 0;
  return n;
}

// A full-spectrum file of `rows` columns a ring (half-ring files and bufferOrder).
long spectreFileSize(int rows) {
  const long U = units();
  return activeGates() * rows * long(kSpectreRow) + kSectionHeader + U * rows * long(kModeMRow) + kSectionHeader +
         U * rows * long(kSoundRow);
}

long calculFileSize() {
  return activeGates() * long(kHalfRing) * long(kCalculRow) + kSectionHeader +
         long(units()) * kHalfRing * long(kModeMParamBytes);
}

long analogFileSize() { return long(kHalfRing) * long(kInputRow); }


long sizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// ---- reading ----

// Full-spectrum file n into order positions first .. first + 5999 (those
// inside the ring); -1 when it cannot be opened.
int readSpectreHalf(const std::string& dir, int n, int first) {
  const std::string path = bufferFilePath(dir, "buffSpectre", n);
  FILE* f = openRead(path);
  if (!f) return -1;
  const int U = units();
  for (int g = 0; g < kNbGates; ++g)
    if (hasBlock(g)) readRowsInRing(f, bufferOrderBrut, g * kRingLength, first, kHalfRing);
  uint32_t type, size;
  while (readSectionImg(f, &type, &size) == 0) {
    if (type == SECTION_MODE_M) {
      if (sectionSizeOk(f, type, size, size_t(U) * kHalfRing * kModeMRow, path))
        for (int u = 0; u < U; ++u) readRowsInRing(f, bufferOrderModeM, u * kRingLength, first, kHalfRing);
    } else if (type == SECTION_SOUND_TRACK) {
      if (sectionSizeOk(f, type, size, size_t(U) * kHalfRing * kSoundRow, path))
        for (int u = 0; u < U; ++u) readRowsInRing(f, bufferOrderSoundTrack, u * kRingLength, first, kHalfRing);
    } else {
      skipUnknownSection(f, type, size);
    }
  }
  std::fclose(f);
  return 1;
}

int readCalculHalf(const std::string& dir, int n, int first) {
  const std::string path = bufferFilePath(dir, "buffCalcul", n);
  FILE* f = openRead(path);
  if (!f) {
    std::printf("Error load buffCalcul%d!!\n", n);
    return -1;
  }
  const int U = units();
  for (int g = 0; g < kNbGates; ++g)
    if (hasBlock(g)) readRowsInRing(f, RecupCalcul, g * kRingLength, first, kHalfRing);
  uint32_t type, size;
  while (readSectionImg(f, &type, &size) == 0) {
    if (type == SECTION_MODE_M_ROWS) {
      if (sectionSizeOk(f, type, size, size_t(U) * kHalfRing * kModeMParamBytes, path))
        for (int u = 0; u < U; ++u)
          for (int i = 0; i < kHalfRing; ++i) {
            if (!inRing(first + i)) {
              if (std::fseek(f, long(kModeMParamBytes), SEEK_CUR) != 0) break;
            } else if (fread(bufferOrderModeM[u * kRingLength + first + i]->paramModeM, kModeMParamBytes, 1, f) != 1) {
              break;
            }
          }
    } else {
      skipUnknownSection(f, type, size);
    }
  }
  std::fclose(f);
  for (int u = 0; u < kNbUnits; ++u)
    for (int i = 0; i < kHalfRing; ++i)
      if (inRing(first + i)) std::memset(bufferOrderSoundTrack[u * kRingLength + first + i], 0, kSoundRow);
  return 1;
}

int readAnalogHalf(const std::string& dir, int n, int first) {
  FILE* f = openRead(bufferFilePath(dir, "buffAnalogIO", n));
  if (!f) return -1;
  readRowsInRing(f, RecupCalcul_IO, 0, first, kHalfRing);
  std::fclose(f);
  return 1;
}

int loadAnalogPair(const std::string& dir, int n) {
  if (readAnalogHalf(dir, n, 0) < 0) return -1;
  if (n + 1 >= nb_buffer_file) return -1;
  if (readAnalogHalf(dir, n + 1, kHalfRing) < 0) return -1;
  for (int i = 0; i < kRingLength; ++i) std::memcpy(tab_input[i]->input, RecupCalcul_IO[i]->input, 4 * sizeof(int16_t));
  return 1;
}

void analogInputsOfPair(const std::string& dir, int n) {
  if (mode_module_Q7 == 1 && loadAnalogPair(dir, n) < 0) std::printf("error load buff analog IO %d\n", n);
}

// Raw rows of pair n; the rows read (6000 or 12000), or -1 when file n
// cannot be read.
int readSpectrePair(const std::string& dir, int n) {
  if (readSpectreHalf(dir, n, 0) < 0) return -1;
  int count = kHalfRing;
  if (n + 1 < nb_buffer_file) {
    // A second half that cannot be read is shown empty, never with the
    // content of another time.
    if (readSpectreHalf(dir, n + 1, kHalfRing) < 0) {
      std::printf("buffSpectre%d missing: its half is shown empty\n", n + 1);
      clearOrderRows(kHalfRing, kHalfRing);
    } else {
      count = kRingLength;
    }
  } else {
    clearOrderRows(kHalfRing, kHalfRing);
  }
  return count;
}

int loadSpectrePair(int n) {
  const std::string dir = readBufferDir();
  const int count = readSpectrePair(dir, n);
  if (count < 0) return -1;
  for (int g = 0; g < kNbGates; ++g)
    if (active(g)) reprocess(g, bufferOrderBrut + g * kRingLength, bufferOrder + g * kRingLength, 0, count, false);
  analogInputsOfPair(dir, n);
  return 1;
}

int loadCalculPair(int n) {
  const std::string dir = readBufferDir();
  if (readCalculHalf(dir, n, 0) < 0) return -1;
  if (n + 1 >= nb_buffer_file) return -1;
  if (readCalculHalf(dir, n + 1, kHalfRing) < 0) {
    std::printf("Error load buffCalcul%d!!\n", n);
    return -1;
  }
  for (int g = 0; g < kNbGates; ++g) {
    if (!active(g)) continue;
    for (int i = 0; i < kRingLength; ++i) {
      ColonneSpectre& row = *bufferOrder[g * kRingLength + i];
      const CalculRecord& r = *RecupCalcul[g * kRingLength + i];
      blankRow(g, row);
      for (int k = 0; k < 21; ++k) row.w(kCalculRecordWords[k]) = r.w[k];
    }
  }
  for (int u = 0; u < kNbUnits; ++u)
    for (int i = 0; i < kRingLength; ++i) std::memset(bufferOrderModeM[u * kRingLength + i]->data, 0, 32);
  analogInputsOfPair(dir, n);
  return 1;
}

// After a crash restore the display takes order position p for recording
// column first + p (first = nb_col_env - 12000 once the ring has wrapped,
// else 0), as for the ordered ring of a stopped recording. The half-ring
// files on disk are read to exactly those positions: the restore copy may
// count the half being written or may date from an end-of-events rewrite
// at any column, so the pair getRecupBuffer names would sit at other
// positions. Positions with no file on disk show empty. Returns the files
// read (0: nothing to restore).
int loadRestoredLastMinute(bool rebuild) {
  const long env = nb_col_env;
  const long first = env > kRingLength ? env - kRingLength : 0;
  const int lastFile = int((std::max(env, 1L) - 1) / kHalfRing);
  const std::string dir = readBufferDir();
  clearOrderRows(0, kRingLength);
  auto positionOf = [&](int n) { return int(long(n) * kHalfRing - first); };
  std::vector<int> read;
  if (file_mode == 2) flag_record_full_spectre = 1;
  for (int n = int(first / kHalfRing); n <= lastFile; ++n)
    if (readSpectreHalf(dir, n, positionOf(n)) > 0) read.push_back(n);
  if (!read.empty()) {
    const int from = std::max(positionOf(read.front()), 0);
    for (int g = 0; g < kNbGates && rebuild; ++g)
      if (active(g))
        reprocess(g, bufferOrderBrut + g * kRingLength, bufferOrder + g * kRingLength, from, kRingLength - from, false);
  } else {
    if (file_mode == 2) flag_record_full_spectre = 0;
    for (int n = int(first / kHalfRing); n <= lastFile; ++n)
      if (readCalculHalf(dir, n, positionOf(n)) > 0) read.push_back(n);
    for (int n : read)
      for (int p = std::max(positionOf(n), 0); p < std::min(positionOf(n) + kHalfRing, kRingLength); ++p) {
        for (int g = 0; g < kNbGates; ++g) {
          if (!active(g)) continue;
          ColonneSpectre& row = *bufferOrder[g * kRingLength + p];
          const CalculRecord& r = *RecupCalcul[g * kRingLength + p];
          for (int k = 0; k < 21; ++k) row.w(kCalculRecordWords[k]) = r.w[k];
        }
        for (int u = 0; u < kNbUnits; ++u) std::memset(bufferOrderModeM[u * kRingLength + p]->data, 0, 32);
      }
  }
  if (mode_module_Q7 == 1)
    for (int n : read)
      if (readAnalogHalf(dir, n, positionOf(n)) > 0)
        for (int p = std::max(positionOf(n), 0); p < std::min(positionOf(n) + kHalfRing, kRingLength); ++p)
          std::memcpy(tab_input[p]->input, RecupCalcul_IO[p]->input, 4 * sizeof(int16_t));
  // The rows hold pair n exactly when the minute starts on a half-ring boundary.
  num_current_buffer = first % kHalfRing == 0 ? int(first / kHalfRing) : -1;
  return int(read.size());
}

}  // namespace

void reprocessOrderedRing(int g, int first) {
  if (g < 0 || g >= kNbGates || first < 0 || first >= kRingLength) return;
  reprocess(g, bufferOrderBrut + g * kRingLength, bufferOrder + g * kRingLength, first, kRingLength - first, false);
}

void reprocessEventWindow(int g, int count) {
  if (g < 0 || g >= kNbGates || count < 1 || count > kEventWindowLength) return;
  reprocess(g, pTab_event_brut + g * kEventWindowLength, pTab_event + g * kEventWindowLength, 0, count, true);
}

// ---- time order ----

void setbufferOrder() {
  const int start = num_colonne;
  num_last_colonne = bufferFill != 1 ? kRingLength - start : 0;
  auto order = [start](auto* const* from, auto** to, int rows) {
    for (int r = 0; r < rows; ++r)
      for (int p = 0; p < kRingLength; ++p) to[r * kRingLength + p] = from[r * kRingLength + (start + p) % kRingLength];
  };
  order(tab_ech_brut, bufferOrderBrut, kNbGates);
  order(tab_ech_FFT, bufferOrder, kNbGates);
  order(tab_modeM, bufferOrderModeM, kNbUnits);
  order(tab_sound_track, bufferOrderSoundTrack, kNbUnits);
  if (mode_module_Q7 == 1) {
    order(tab_input, tab_input_order, 1);
    for (int p = 0; p < kRingLength; ++p) tab_input[p] = tab_input_order[p];
  }
}

int getRecupBuffer(int column) {
  const int n = (column > 0 ? column : 0) / kHalfRing;
  if (n < nb_buffer_file) return n;
  return n - 1 > 0 ? n - 1 : 0;
}

// ---- half rings ----

int saveBufferSpectreTempInFile(int n) { return writeSpectreHalf(n); }
int saveBufferCalculTempInFile(int n) { return writeCalculHalf(n); }

int saveBufferInFile(int n) {
  if (n < 0) return -1;
  const int r = flag_record_full_spectre == 1 ? writeSpectreHalf(n) : writeCalculHalf(n);
  if (r < 0) return -1;
  if (mode_module_Q7 == 1 && writeAnalogHalf(n) < 0) std::printf("error save buffer analogIO in file\n");
  // The interrupt thread overwrites half n once the recording reaches
  // column 6000 (n + 2): a file finished after that mixes two times.
  if (nb_col_env >= long(kHalfRing) * (n + 2)) {
    std::printf("buffer file %d written too late: its half ring was overwritten, file removed\n", n);
    removeHalfFiles(n);
    return -1;
  }
  int seen = nb_buffer_file.load();
  while (seen < n + 1 && !nb_buffer_file.compare_exchange_weak(seen, n + 1)) {
  }
  return 1;
}

int saveBufferOrderInFile() {
  const int first = num_last_colonne;
  if (first < 0 || first > kRingLength) return -1;
  const int K = kRingLength - first;
  const int U = units();
  BufferFile out(bufferFilePath(liveBufferDir(), "bufferOrder"));
  if (!out.open()) {
    std::perror("error creating bufferOrder");
    return -1;
  }
  FILE* f = out.stream();
  for (int g = 0; g < kNbGates; ++g)
    if (active(g)) out.check(writeRows(f, bufferOrderBrut, g * kRingLength + first, K));
  if (out.section(SECTION_MODE_M, size_t(U) * K * kModeMRow))
    for (int u = 0; u < U; ++u) out.check(writeRows(f, bufferOrderModeM, u * kRingLength + first, K));
  if (out.section(SECTION_SOUND_TRACK, size_t(U) * K * kSoundRow))
    for (int u = 0; u < U; ++u) out.check(writeRows(f, bufferOrderSoundTrack, u * kRingLength + first, K));
  return out.finish();
}

// ---- event windows ----

int saveBufferEventWindow(int column, int number, int last) {
  const int W = raw_w;
  if (W < 1 || W > kEventWindowLength || number < 0) return -1;
  if (!tab_ech_brut[0] || !pTab_event_brut[0]) return -1;  // rings not laid out: no acquisition yet
  int start = column - W / 2;
  if (fftStarted == 0 && start + W > last) start = last - W;
  const bool wrapped = bufferFill == 1;
  if (!wrapped && start < 0) start = 0;
  auto row = [&](int i) { return ((start + i) % kRingLength + kRingLength) % kRingLength; };
  for (int g = 0; g < kNbGates; ++g) {
    if (!active(g)) continue;
    for (int i = 0; i < W; ++i)
      *pTab_event_brut[g * kEventWindowLength + i] = *tab_ech_brut[g * kRingLength + row(i)];
  }
  for (int u = 0; u < units(); ++u)
    for (int i = 0; i < W; ++i) {
      if (CurrentParamSpectre.modeM == 1)
        *pTab_event_modeM[u * kEventWindowLength + i] = *tab_modeM[u * kRingLength + row(i)];
      *pTab_event_sound_track[u * kEventWindowLength + i] = *tab_sound_track[u * kRingLength + row(i)];
    }
  return saveBufferEventInFile(number);
}

void saveBufferEvent(TransportEvent* event, int last) {
  if (event) saveBufferEventWindow(int(event->column), int(event->sequence), last);
}

void saveRemainingStockEvents(int column) {
  // The label chosen just before the stop names its marker, still queued or
  // already listed.
  setLabelMarkerEvent();
  while (TransportEvent* n = takeNewestStockEvent()) {
    addRecupEventInTabEvent(n);
    saveBufferEvent(n, column);
    freeStockEvent(n);
  }
}

namespace {

// Event window k of W columns a gate from the event store into `dir`, with
// the gate blocks `block` names.
int writeEventWindow(const std::string& dir, int k, int W, bool (*block)(int)) {
  const int U = units();
  if (W < 1 || W > kEventWindowLength || k < 0) return -1;
  BufferFile out(bufferFilePath(dir, "buffEvent", k));
  if (!out.open()) {
    std::printf("error creating buffEvent%d\n", k);
    return -1;
  }
  FILE* f = out.stream();
  for (int g = 0; g < kNbGates; ++g)
    if (block(g)) out.check(writeRows(f, pTab_event_brut, g * kEventWindowLength, W));
  if (CurrentParamSpectre.modeM == 1 && out.section(kSectionEventModeM, size_t(U) * W * kModeMRow))
    for (int u = 0; u < U; ++u) out.check(writeRows(f, pTab_event_modeM, u * kEventWindowLength, W));
  if (out.section(kSectionEventSound, size_t(U) * W * kSoundRow))
    for (int u = 0; u < U; ++u) out.check(writeRows(f, pTab_event_sound_track, u * kEventWindowLength, W));
  return out.finish();
}

// Rows [row, row + count) of a stored ring file (gate blocks of `rows` rows,
// then the M-mode and sound sections of `U` units) into event store rows
// from `at` on. False when the file cannot be opened.
bool readStoredRows(const std::string& path, int rows, int U, int row, int count, int at) {
  FILE* f = openRead(path);
  if (!f) return false;
  long blocks = 0;
  for (int g = 0; g < kNbGates; ++g) {
    if (!hasBlock(g)) continue;
    if (std::fseek(f, (blocks * rows + row) * long(kSpectreRow), SEEK_SET) == 0)
      readRows(f, pTab_event_brut, g * kEventWindowLength + at, count);
    ++blocks;
  }
  std::fseek(f, blocks * rows * long(kSpectreRow), SEEK_SET);
  uint32_t type, size;
  while (readSectionImg(f, &type, &size) == 0) {
    const long body = std::ftell(f);
    if (type == SECTION_MODE_M && size == size_t(U) * rows * kModeMRow) {
      for (int u = 0; u < U; ++u)
        if (std::fseek(f, body + (long(u) * rows + row) * long(kModeMRow), SEEK_SET) == 0)
          readRows(f, pTab_event_modeM, u * kEventWindowLength + at, count);
    } else if (type == SECTION_SOUND_TRACK && size == size_t(U) * rows * kSoundRow) {
      for (int u = 0; u < U; ++u)
        if (std::fseek(f, body + (long(u) * rows + row) * long(kSoundRow), SEEK_SET) == 0)
          readRows(f, pTab_event_sound_track, u * kEventWindowLength + at, count);
    }
    if (std::fseek(f, body + long(size), SEEK_SET) != 0) break;
  }
  std::fclose(f);
  return true;
}

// Recording columns [from, from + count) into event store rows from `at`
// on: from the half-ring file that holds them, or, for the columns after
// the last whole half, from the ordered ring of the last minute.
void readRecordedColumns(long from, int count, int at) {
  const std::string dir = readBufferDir();
  const long halves = long(kHalfRing) * nb_buffer_file.load();
  const long env = nb_col_env;
  while (count > 0) {
    int n = count;
    if (from < halves || flag_restore == 1) {
      const int file = int(from / kHalfRing), row = int(from % kHalfRing);
      n = std::min(n, kHalfRing - row);
      readStoredRows(bufferFilePath(dir, "buffSpectre", file), kHalfRing, units(), row, n, at);
    } else {
      // Order position of the column; the file holds the positions from `first` on.
      const long position = env > kRingLength ? from - (env - kRingLength) : from + num_last_colonne;
      const int first = currentLayout() ? num_last_colonne : 0;
      if (position >= first && position < kRingLength) {
        n = int(std::min<long>(n, kRingLength - position));
        readStoredRows(bufferFilePath(dir, "bufferOrder"), kRingLength - first,
                       currentLayout() ? units() : kNbUnits, int(position - first), n, at);
      } else {
        n = 1;
      }
    }
    from += n;
    at += n;
    count -= n;
  }
}

}  // namespace

int saveBufferEventInFile(int k) { return writeEventWindow(liveBufferDir(), k, raw_w, active); }

int saveRecordedEventWindow(long centre, int number, const std::string& dir) {
  const int W = mode_record_event == 0 ? kEventWindowLength : raw_w;
  if (W < 1 || W > kEventWindowLength || number < 0) return -1;
  // Placed as the live recording places it: centred on the event, within
  // the recording, ending before its last column.
  long start = centre - W / 2;
  if (start + W > nb_col_env - 1) start = nb_col_env - 1 - W;
  if (start < 0) start = 0;
  for (int g = 0; g < kNbGates; ++g)
    for (int i = 0; i < W; ++i) std::memset(pTab_event_brut[g * kEventWindowLength + i], 0, kSpectreRow);
  for (int u = 0; u < kNbUnits; ++u)
    for (int i = 0; i < W; ++i) {
      std::memset(pTab_event_modeM[u * kEventWindowLength + i], 0, kModeMRow);
      std::memset(pTab_event_sound_track[u * kEventWindowLength + i], 0, kSoundRow);
    }
  readRecordedColumns(start, int(std::min<long>(W, std::max(0L, nb_col_env - start))), 0);
  return writeEventWindow(dir, number, W, hasBlock);
}

int loadBufferEventInFile(int k) {
  const int W = mode_record_event == 0 ? kEventWindowLength : raw_w;
  if (W < 1 || W > kEventWindowLength) {
    std::printf("event window of %d columns refused\n", W);
    return -1;
  }
  const std::string path = eventWindowPath(k);
  FILE* f = openRead(path);
  if (!f) return -1;
  const int U = units();
  for (int g = 0; g < kNbGates; ++g)
    if (hasBlock(g)) readRows(f, pTab_event_brut, g * kEventWindowLength, W);
  for (int g = 0; g < kNbGates; ++g)
    if (active(g))
      reprocess(g, pTab_event_brut + g * kEventWindowLength, pTab_event + g * kEventWindowLength, 0, W, true);
  for (int u = 0; u < kNbUnits; ++u)
    for (int i = 0; i < W; ++i) std::memset(pTab_event_modeM[u * kEventWindowLength + i]->data, 0, 32);
  uint32_t type, size;
  while (readSectionImg(f, &type, &size) == 0) {
    if (type == kSectionEventModeM) {
      if (sectionSizeOk(f, type, size, size_t(U) * W * kModeMRow, path))
        for (int u = 0; u < U; ++u) readRows(f, pTab_event_modeM, u * kEventWindowLength, W);
    } else if (type == kSectionEventSound) {
      if (sectionSizeOk(f, type, size, size_t(U) * W * kSoundRow, path))
        for (int u = 0; u < U; ++u) readRows(f, pTab_event_sound_track, u * kEventWindowLength, W);
    } else {
      skipUnknownSection(f, type, size);
    }
  }
  std::fclose(f);
  return 1;
}

// ---- loaders ----

int loadBufferInFile(int n, bool alert) {
  if (n < 0) n = 0;
  if (file_mode == 2) flag_record_full_spectre = 1;
  if (loadSpectrePair(n) > 0) return 1;
  if (file_mode == 2) flag_record_full_spectre = 0;
  std::printf("pas d'enregistrement du buffer spectre complet...\n");
  if (loadCalculPair(n) > 0) return 1;
  std::printf("error load buffCalcul%d\n", n);
  // A missing pair shows empty rows; the rest of the recording stays reachable.
  clearOrderRows(0, kRingLength);
  if (alert) launchMsgErrorLoadBuffer();
  return -1;
}

int loadBufferSpectreRawInFile(int n) { return readSpectrePair(readBufferDir(), n < 0 ? 0 : n) < 0 ? -1 : 1; }

namespace {

// The time-ordered ring's raw rows; with `rebuild` its processed rows and
// analog inputs for the display as well.
int loadOrderedRing(bool rebuild) {
  if (flag_restore == 1) {
    if (loadRestoredLastMinute(rebuild) > 0) return 1;
    // Nothing to restore: say so once and drop the marker, so the next
    // start does not try again.
    recordingAlert("Restore", "No recorded data could be found for the interrupted monitoring.");
    removeRestoreMarker();
    return -1;
  }
  const int first = currentLayout() ? num_last_colonne : 0;
  if (num_last_colonne < 0 || num_last_colonne > kRingLength) {
    std::printf("bufferOrder refused: first position %d outside the ring\n", num_last_colonne);
    return -1;
  }
  const std::string path = bufferFilePath(readBufferDir(), "bufferOrder");
  FILE* f = openRead(path);
  if (!f) {
    std::perror("pb loading buffer order in file\n");
    return -1;
  }
  const int K = kRingLength - first;
  const int U = currentLayout() ? units() : kNbUnits;
  for (int g = 0; g < kNbGates; ++g)
    if (hasBlock(g)) readRows(f, bufferOrderBrut, g * kRingLength + first, K);
  for (int g = 0; g < kNbGates && rebuild; ++g)
    if (active(g))
      reprocessOrderedRing(g, num_last_colonne);
  if (rebuild && mode_module_Q7 == 1)
    for (int i = num_last_colonne; i < kRingLength; ++i)
      for (int k = 0; k < 4; ++k)
        tab_input[i]->input[k] = int16_t(-int16_t(bufferOrderBrut[i]->w(colw::kAnalogFirst + k)));
  uint32_t type, size;
  while (readSectionImg(f, &type, &size) == 0) {
    if (type == SECTION_MODE_M) {
      if (sectionSizeOk(f, type, size, size_t(U) * K * kModeMRow, path))
        for (int u = 0; u < U; ++u) readRows(f, bufferOrderModeM, u * kRingLength + first, K);
    } else if (type == SECTION_SOUND_TRACK) {
      if (sectionSizeOk(f, type, size, size_t(U) * K * kSoundRow, path))
        for (int u = 0; u < U; ++u) readRows(f, bufferOrderSoundTrack, u * kRingLength + first, K);
    } else {
      skipUnknownSection(f, type, size);
    }
  }
  std::fclose(f);
  return 1;
}

}  // namespace

int loadBufferOrderInFile() { return loadOrderedRing(true); }

int loadBufferOrderRawInFile() { return loadOrderedRing(false); }

int getModeRecordFullSpectre() { return fileExists(bufferFilePath(archiveBufferDir(file_name), "buffSpectre", 0)) ? 1 : 0; }

// ---- moving into a saved monitoring's directory ----

long halfRingFileSize() { return flag_record_full_spectre == 1 ? spectreFileSize(kHalfRing) : calculFileSize(); }

int halfFilesOfRecording() {
  const long env = nb_col_env;
  if (env <= 0) return 0;
  return int(std::max(1L, env / kHalfRing));
}

int checkLiveBufferFiles(std::vector<std::string>* lost) {
  const std::string dir = liveBufferDir();
  const bool current = currentLayout();
  // The columns of a stopped live recording are still in the rings: a file
  // that a full disk kept from being written can be written now.
  const bool live = (file_mode == 0 || file_mode == 1) && fftStarted == 0 && flag_monitoring == 1 && current &&
                    tab_ech_brut[0] && RecupCalcul[0] && bufferOrderBrut[0];
  int result = 1;
  // `write` rewrites the file; a file it cannot bring to its size fails the
  // check unless it is missing for good (its columns overwritten).
  auto check = [&](const std::string& name, long expected, bool rewritable, const std::function<void()>& write) {
    const std::string path = dir + "/" + name;
    if (!current || sizeOf(path) == expected) return;
    if (live && rewritable) {
      write();
      if (sizeOf(path) == expected) return;
      std::printf("%s could not be written again\n", name.c_str());
      result = -1;
    } else if (sizeOf(path) < 0) {
      if (lost) lost->push_back(name);
      if (result == 1) result = 0;
    } else {
      std::printf("%s has %ld bytes, %ld expected\n", name.c_str(), sizeOf(path), expected);
      result = -1;
    }
  };
  const int files = live ? std::max(halfFilesOfRecording(), nb_buffer_file.load()) : nb_buffer_file.load();
  const bool full = flag_record_full_spectre == 1;
  for (int n = 0; n < files; ++n) {
    // Half n stays in the rings until the recording reaches column 6000 (n + 2).
    const bool inRings = nb_col_env < long(kHalfRing) * (n + 2);
    auto rewrite = [n] { saveBufferInFile(n); };
    check((full ? "buffSpectre" : "buffCalcul") + std::to_string(n), halfRingFileSize(), inRings, rewrite);
    if (mode_module_Q7 == 1) check("buffAnalogIO" + std::to_string(n), analogFileSize(), inRings, rewrite);
  }
  if (live || fileExists(bufferFilePath(dir, "bufferOrder")))
    check("bufferOrder", spectreFileSize(kRingLength - num_last_colonne), live, [] { saveBufferOrderInFile(); });
  // Event windows are written whole while recording, each with the window
  // width of its time: a missing one is lost for good.
  for (int k = 0; k < nb_event; ++k) {
    const std::string name = "buffEvent" + std::to_string(k);
    if (sizeOf(eventWindowPath(k)) >= 0) continue;
    if (lost) lost->push_back(name);
    if (result == 1) result = 0;
  }
  return result;
}

int moveBufferInRepMonitoring(const char* dirName) {
  waitWriterIdle();
  std::vector<std::string> missing;
  if (checkLiveBufferFiles(&missing) < 0) return -1;
  const std::string from = liveBufferDir();
  const std::string to = platform::devicePath(dirName);
  std::vector<std::pair<std::string, std::string>> moved;  // source, name
  auto moveFrom = [&](const std::string& src, const std::string& name) {
    if (!fileExists(src)) return true;  // listed as missing by the check
    if (std::rename(src.c_str(), (to + "/" + name).c_str()) == 0) {
      moved.emplace_back(src, name);
      return true;
    }
    std::printf("Can't copy %s\n", name.c_str());
    return false;
  };
  auto move = [&](const std::string& name) { return moveFrom(from + "/" + name, name); };
  bool ok = true;
  const int files = std::max(halfFilesOfRecording(), nb_buffer_file.load());
  for (int n = 0; ok && n < files; ++n) {
    ok = move((flag_record_full_spectre == 1 ? "buffSpectre" : "buffCalcul") + std::to_string(n));
    if (ok && mode_module_Q7 == 1) ok = move("buffAnalogIO" + std::to_string(n));
  }
  // An event window of a re-detection not saved yet comes from its own folder.
  for (int k = 0; ok && k < nb_event; ++k) ok = moveFrom(eventWindowPath(k), "buffEvent" + std::to_string(k));
  if (ok) ok = move("bufferOrder");
  if (!ok) {
    // Back to the state before the save, so that a retry starts afresh.
    for (const auto& [src, name] : moved) std::rename((to + "/" + name).c_str(), src.c_str());
    return -1;
  }
  if (!missing.empty()) {
    std::string text = "These recording files could not be written and are missing from the archive:";
    for (const std::string& name : missing) text += "\n" + name;
    recordingAlert("Warning", text.c_str());
  }
  return 1;
}

std::vector<std::string> liveBufferFiles() {
  std::vector<std::string> names;
  const std::string dir = liveBufferDir();
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  static const char* const kBases[] = {"buffSpectre", "buffCalcul", "buffAnalogIO", "buffEvent"};
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "bufferOrder") names.push_back(name);
    for (const char* base : kBases) {
      const size_t len = std::strlen(base);
      if (name.size() > len && name.compare(0, len, base) == 0 &&
          name.find_first_not_of("0123456789", len) == std::string::npos)
        names.push_back(name);
    }
  }
  closedir(d);
  return names;
}

void clearLiveBufferFiles() {
  const std::string dir = liveBufferDir();
  for (const std::string& name : liveBufferFiles()) std::remove((dir + "/" + name).c_str());
}

void launchMsgErrorLoadBuffer() {
  recordingAlert("Critical error!!",
                 "Problem loading examination data buffer or buffer not present!!!\n"
                 "Please try again opening archive from examination database...");
}
