/*
 * Saves a vessel's columns from the time-ordered rings to its file and loads them back. Saving
 * writes the part of the rings from num_last_colonne to the end, as tagged sections with a length.
 * Loading checks each section against the bytes left, places its columns so that the newest stands
 * at the ring end, and then processes the raw spectrum again. The rings, num_last_colonne and
 * CurrentParamSpectre are shared state: a successful load overwrites them, and a failed one clears
 * the rings.
 */
#include "diag/files/vessel_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/archive/section_img.h"
#include "common/display/transfer_tables.h"
#include "common/records/plain_name.h"
#include "diag/exam/proto_model.h"
#include "diag/exam/working_set.h"
#include "diag/files/file_io.h"
#include "diag/processing/column_processing.h"
#include "diag/processing/gain_tables.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/files/regular_file.h"

namespace {

int writeSections(FILE* out, int first) {
  const int length = buff_spectre_length;
  const int n = length - first;
  if (writeSectionImg(out, SECTION_VESSEL_SPECTRUM, n * SIZE_COLONNE_SPECTRE) != 0) return -1;
  for (int c = first; c < length; ++c)
    if (!writeExact(out, bufferOrderBrut[c], SIZE_COLONNE_SPECTRE)) return -1;
  if (writeSectionImg(out, SECTION_VESSEL_MODE_M, n * SIZE_COLONNE_MODEM) != 0) return -1;
  for (int c = first; c < length; ++c)
    if (!writeExact(out, bufferOrderModeM[c], SIZE_COLONNE_MODEM)) return -1;
  int sound_size = 0;
  // Sound columns vary in length, so they are summed before the section header is written: counts
  // of 2 and 3 give 12 + 16 = 28 bytes.
  for (int c = first; c < length; ++c) sound_size += 4 + 4 * soundCountOf(tab_sound_track_order[c]);
  if (writeSectionImg(out, SECTION_VESSEL_SOUND, sound_size) != 0) return -1;
  for (int c = first; c < length; ++c) {
    const uint8_t* col = tab_sound_track_order[c];
    // The bounded count is used here as in the sum above, so the section holds exactly the size
    // announced.
    const uint32_t count = static_cast<uint32_t>(soundCountOf(col));
    if (!writeExact(out, &count, 4) || !writeExact(out, col + 4, 4 * count)) return -1;
  }
  return 0;
}

// Where n columns go in a ring of `length`: the newest ones end at the ring
// end; a file longer than the ring loses its oldest columns.
struct Placement {
  int start;  // first ring column (time order) written
  int skip;   // columns of the file dropped
};
Placement place(int n, int length) {
  return n > length ? Placement{0, n - length} : Placement{length - n, 0};
}

bool loadFixedColumns(FILE* in, int size, size_t col_size, uint8_t** order, int& start) {
  if (size % static_cast<int>(col_size) != 0) return false;
  const int n = size / static_cast<int>(col_size);
  const Placement p = place(n, buff_spectre_length);
  // Steps over the oldest columns, so that the reads below start at the first one kept.
  if (p.skip && std::fseek(in, static_cast<long>(p.skip) * col_size, SEEK_CUR) != 0) return false;
  for (int c = p.start; c < buff_spectre_length; ++c)
    if (!readExact(in, order[c], col_size)) return false;
  start = p.start;
  return true;
}

// Works in two passes over a copy of the section: the first checks each count and notes where its
// column begins, the second fills the ring. Columns differ in length, so their number is known
// only after the first pass, and a damaged section is refused before a ring column is touched.
bool loadSoundColumns(FILE* in, int size, int& start) {
  std::vector<uint8_t> body(static_cast<size_t>(size));
  if (!readExact(in, body.data(), body.size())) return false;
  std::vector<size_t> offsets;  // of each column's count word
  for (size_t at = 0; at < body.size();) {
    if (body.size() - at < 4) return false;
    uint32_t count;
    std::memcpy(&count, &body[at], 4);
    // Comes before 4 * count, which is worked out in 32 bits: 0x40000000 times 4 would wrap to 0
    // and pass the length check.
    if (count > MAX_SOUND_COUNT) {
      std::printf("size of buffer sound track over limits!!!!\n");
      return false;
    }
    if (body.size() - at - 4 < 4 * count) return false;
    offsets.push_back(at);
    at += 4 + 4 * count;
  }
  const Placement p = place(static_cast<int>(offsets.size()), buff_spectre_length);
  for (int c = p.start; c < buff_spectre_length; ++c) {
    uint8_t* col = tab_sound_track_order[c];
    // With 300 columns for a ring of 200, ring column 0 takes file column 100; with 50, ring
    // column 150 takes file column 0.
    const size_t at = offsets[static_cast<size_t>(p.skip + c - p.start)];
    uint32_t count;
    std::memcpy(&count, &body[at], 4);
    // Clears samples of an earlier vessel that lie beyond the new count.
    std::memset(col, 0, SIZE_COLONNE_SOUND);
    std::memcpy(col, &count, 4);
    std::memcpy(col + 4, &body[at + 4], 4 * count);
  }
  start = p.start;
  return true;
}

}  // namespace

int soundCountOf(const uint8_t* column) {
  uint32_t count;
  std::memcpy(&count, column, 4);
  return static_cast<int>(std::min<uint32_t>(count, MAX_SOUND_COUNT));
}

int saveImageInFile(Vessel* vessel, int k) {
  // acquired marks a vessel that already has its file name; saving it again keeps the name and so
  // replaces the same file.
  if (!vessel->v.acquired) {
    std::snprintf(vessel->v.file_name, sizeof vessel->v.file_name, "%s", vesselFileName(k).c_str());
    vessel->v.acquired = 1;
    std::printf("name file %s\n", vessel->v.file_name);
  }
  const int first = std::clamp(num_last_colonne, 0, buff_spectre_length);
  vessel->v.first_valid_col = first;
  vessel->v.first_displayed_col = num_col_aff;
  vessel->param.spectre = CurrentParamSpectre;
  if (!isPlainName(vessel->v.file_name, sizeof vessel->v.file_name)) {
    std::printf("failed open ficImage: %.20s is not a plain file name\n", vessel->v.file_name);
    return -1;
  }
  const int result = writeFileReplacing(vesselFilePath(vessel->v.file_name),
                                        [&](FILE* out) { return writeSections(out, first) == 0 ? 0 : 1; });
  if (result != 0) {
    std::printf("failed open ficImage\n");
    return -1;
  }
  return 0;
}

int loadImageInFile(Vessel* vessel) {
  if (!isPlainName(vessel->v.file_name, sizeof vessel->v.file_name)) {
    std::printf("failed open ficImage: %.20s is not a plain file name\n", vessel->v.file_name);
    clearRings();
    return -1;
  }
  const std::string path = vesselFilePath(std::string(vessel->v.file_name, strnlen(vessel->v.file_name, sizeof vessel->v.file_name)));
  FILE* in = platform::fopenRegularFile(path);
  if (!in) {
    std::perror("failed open ficImage");
    clearRings();
    return -1;
  }
  // Set first, because the next call uses its threshold.
  CurrentParamSpectre = vessel->param.spectre;
  // The columns are processed again below through the vessel's own gain.
  setParamAffineSpectre(0, vessel->param.gain, CurrentParamSpectre.threshold);
  setGainTablesForVessel(&vessel->param);
  bool ok = true;
  bool spectre = false;
  int start = buff_spectre_length;
  uint32_t type = 0, size32 = 0;
  long next = 0;  // where the next section must begin
  while (ok && readSectionImg(in, &type, &size32) == 0) {
    // Refused before the size becomes an int and before loadSoundColumns allocates a buffer of
    // that size.
    if (size32 > static_cast<uint32_t>(bytesLeft(in))) {
      ok = false;
      break;
    }
    const int size = static_cast<int>(size32);
    int section_start = start;
    switch (type) {
      case SECTION_VESSEL_MODE_M:
        std::printf("section mode M\n");
        ok = loadFixedColumns(in, size, SIZE_COLONNE_MODEM, bufferOrderModeM, section_start);
        break;
      case SECTION_VESSEL_SOUND:
        std::printf("section sound track\n");
        ok = loadSoundColumns(in, size, section_start);
        break;
      case SECTION_VESSEL_SPECTRUM:
        std::printf("section spectre\n");
        ok = loadFixedColumns(in, size, SIZE_COLONNE_SPECTRE, bufferOrderBrut, section_start);
        spectre = ok;
        break;
      default:
        std::printf("unknown section %x \n", type);
        // An unknown section is passed over by its length and does not make the file malformed.
        ok = std::fseek(in, size, SEEK_CUR) == 0;
        break;
    }
    // The spectrum alone decides where the valid columns begin, so the order of the sections does
    // not matter.
    if (type == SECTION_VESSEL_SPECTRUM && ok) start = section_start;
    next = std::ftell(in);
  }
  // Bytes after the last section, or a section tag damaged, leave bytes unread.
  if (ok && !atEndFrom(in, next)) {
    std::printf("%s: bytes after offset %ld that are no section\n", path.c_str(), next);
    ok = false;
  }
  std::fclose(in);
  // A file without a spectrum is refused too. Sections read before the failure may already be in
  // the rings, hence the clearing.
  if (!ok || !spectre) {
    std::printf("malformed vessel file %s\n", vessel->v.file_name);
    clearRings();
    return -1;
  }
  // The file decides where the valid columns begin in this ring; a file from a
  // longer ring keeps its newest columns.
  vessel->v.first_valid_col = start;
  vessel->v.first_displayed_col = std::clamp(vessel->v.first_displayed_col, start, buff_spectre_length - 1);
  // Saving from column 700 of a ring of 1000 gives 300 columns, which come back at 700 in the same
  // ring, or at 0 in a ring of 200.
  num_last_colonne = start;
  // Comes last, because it works on the loaded columns with the gain tables set above.
  upgradeBufferSpectre(&vessel->param, 0);
  return 0;
}
