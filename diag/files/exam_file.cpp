/*
 * Stores an examination as a version word, a patient card and a run of sections, each led by its
 * type and size. The save mode decides which sections are written; the loader dispatches on the
 * type and refuses the whole file at the first section that does not fit. Comment, letter,
 * snapshot image and snapshot time do not live in the Exam but in state shared with the rest of
 * the program, which saving reads and loading fills. A full save also copies the vessel files into
 * a folder beside the examination, and opening an archive copies them from there into a review
 * folder.
 */
#include "diag/files/exam_file.h"

#include "common/archive/section_img.h"
#include "common/display/spectre_image.h"
#include "common/records/plain_name.h"
#include "diag/exam/proto_model.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_deps.h"
#include "diag/files/file_io.h"
#include "diag/files/proto_file.h"
#include "diag/files/snapshot_image.h"
#include "diag/state/diag_globals.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>


char str_global_comment[SIZE_GLOBAL_COMMENT];
uint32_t real_time_snapshot = 0;

namespace {

// While this is null, saveProtoExam leaves the page images out and carries on; a non-zero result
// from it fails the save.
int (*pageImagesWriter)(FILE* stream) = nullptr;

// The records are written as they lie in memory, so a change to the layout of Vaisseau or ParamDop
// changes the file format and the size checks on loading.
constexpr uint32_t SIZE_VESSEL_ENTRY = sizeof(Vaisseau) + sizeof(ParamDop);
constexpr uint32_t SIZE_VESSEL_BLOCKS = NB_BLOCKS_STORED * sizeof(SpectrumBlock);

bool section(FILE* stream, uint32_t type, uint32_t size) { return writeSectionImg(stream, type, size) == 0; }

// This must equal what writeVessels puts out, because readVessels refuses a section whose vessels
// do not use it up exactly. Three vessels of which one is acquired give 3 * SIZE_VESSEL_ENTRY +
// SIZE_VESSEL_BLOCKS.
uint32_t vesselSectionSize(const Exam* exam) {
  uint64_t size = 0;
  for (auto& vessel : exam->vessels) size += SIZE_VESSEL_ENTRY + (vessel->v.acquired ? SIZE_VESSEL_BLOCKS : 0);
  return static_cast<uint32_t>(size);
}

bool writeVessels(Exam* exam, FILE* stream) {
  if (!section(stream, SECTION_EXAM_VESSELS, vesselSectionSize(exam))) {
    perror("save ProtoExam: Error writing Exam");
    return false;
  }
  const SpectrumBlock empty{};
  for (auto& vessel : exam->vessels) {
    // The slots are cleared in a copy, so the file holds zeros there while the examination in
    // memory keeps its own values.
    Vaisseau v = vessel->v;
    v.slot_param = v.slot_blocks = v.slot_visavis = 0;
    if (!writeExact(stream, &v, sizeof v)) {
      perror("save ProtoExam: Error writing Exam");
      return false;
    }
    if (v.acquired) {
      // A table with fewer blocks than the window stores empty blocks.
      for (int b = FIRST_BLOCK_STORED; b < NB_BLOCKS_VESSEL; ++b) {
        const SpectrumBlock& block = b < static_cast<int>(vessel->blocks.size()) ? vessel->blocks[b] : empty;
        if (!writeExact(stream, &block, sizeof block)) {
          perror("save ProtoExam: Error writing image");
          return false;
        }
      }
    }
    if (!writeExact(stream, &vessel->param, sizeof vessel->param)) {
      perror("save ProtoExam :Error writing ParamDop");
      return false;
    }
  }
  return true;
}

// The restore copy keeps the comment too: a restored examination shows it.
bool writeLetterAndComment(FILE* stream) {
  // Only LETTER_WRITE_FAILED counts as a failure; any other result of saveLetterInFile lets the
  // save go on.
  if (!section(stream, SECTION_EXAM_LETTER, getSizeLetter()) || saveLetterInFile(stream) == LETTER_WRITE_FAILED) {
    perror("save ProtoExam: Error writing letter");
    return false;
  }
  return saveGlobalCommentInFile(stream) == 0;
}

// Full examination: the vessel files of the working set go into
// "<pathname_exam>/rep_<file name>". A folder left by an earlier save of the
// same examination is reused.
bool copyVesselFiles(Exam* exam) {
  // Every name joined into a path below must stay inside its folder.
  if (!isPlainName(examFileNameOf(exam))) {
    std::printf("save ProtoExam: %s is not a plain file name\n", examFileNameOf(exam).c_str());
    return false;
  }
  // All names are checked before the folder is made, so a refused name leaves neither a new folder
  // nor a partial set of copies.
  for (auto& vessel : exam->vessels)
    if (vessel->v.acquired && !isPlainName(vessel->v.file_name, sizeof vessel->v.file_name)) {
      std::printf("save ProtoExam: vessel %.48s: its file name is not a plain name\n", vessel->v.name);
      return false;
    }
  const std::string dir = platform::devicePath(std::string(pathname_exam) + "/rep_" + examFileNameOf(exam));
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    perror(dir.c_str());
    return false;
  }
  for (auto& vessel : exam->vessels) {
    if (!vessel->v.acquired) continue;
    // The name ends at its NUL or at the end of the field, since a name that fills the field has
    // no NUL.
    const std::string name(vessel->v.file_name, strnlen(vessel->v.file_name, sizeof vessel->v.file_name));
    // With an error code the copy reports a failure here instead of throwing, and the save can
    // return it as an ordinary error.
    std::error_code ec;
    std::filesystem::copy_file(vesselFilePath(name), dir + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      std::printf("pb recopie fichier %s: %s\n", name.c_str(), ec.message().c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int saveGlobalCommentInFile(FILE* stream) {
  // n counts the NUL: "abc" gives 4 and an empty comment gives 1. The search stops one short of
  // the array, so n never passes SIZE_GLOBAL_COMMENT even if the array holds no NUL. For "abc" the
  // section carries size 4, then the length word 4, three characters and the NUL.
  const uint32_t n = static_cast<uint32_t>(strnlen(str_global_comment, SIZE_GLOBAL_COMMENT - 1)) + 1;
  std::printf("size comment save = %u\n", n);
  std::printf("str comment save = %.*s\n", static_cast<int>(n - 1), str_global_comment);
  // The size field counts the text and its NUL, not the length word.
  if (!section(stream, SECTION_EXAM_COMMENT, n) || !writeExact(stream, &n, 4) ||
      !writeExact(stream, str_global_comment, n - 1) || !writeExact(stream, "", 1)) {
    perror("save ProtoExam: Error writing comment");
    return 1;
  }
  return 0;
}

int loadGlobalCommentInFile(FILE* stream, uint32_t size) {
  uint32_t n = 0;
  // The length is stored twice, in the section header and in the length word, and both must agree.
  // Zero is refused because the terminator is placed at n - 1, and the upper bound keeps the read
  // inside the local array.
  if (!readExact(stream, &n, 4) || n != size || n == 0 || n > SIZE_GLOBAL_COMMENT ||
      n > static_cast<uint32_t>(bytesLeft(stream))) {
    std::printf("load ProtoExam: bad comment section\n");
    return -1;
  }
  // Reading into a local array first keeps the current comment intact when the read fails.
  char text[SIZE_GLOBAL_COMMENT];
  if (!readExact(stream, text, n)) return -1;
  // The last byte is forced to NUL whatever the file holds, as the text is printed and used as a
  // string.
  text[n - 1] = '\0';
  std::memcpy(str_global_comment, text, n);
  std::printf("size comment load = %u\n", n);
  std::printf("str comment load = %s\n", str_global_comment);
  return 0;
}

void setPageImagesWriter(int (*write)(FILE* stream)) { pageImagesWriter = write; }

// Returns 0, or 1 at the first failed write, with the earlier parts already in the stream. A
// snapshot save stores the image and its time in place of the vessel list, while the other modes
// store the list; the letter and the comment close the file in every mode.
int saveProtoExam(Exam* exam, FILE* stream, int mode) {
  const uint32_t version = VERSION_EXAM_DIAG;
  if (!writeExact(stream, &version, sizeof version)) {
    perror("Error writing version proto");
    return 1;
  }
  if (!writeExamPatient(exam, stream)) {
    perror("save ProtoExam: Error save fiche patient");
    return 1;
  }
  if (mode != SAVE_MODE_RESTORE && pageImagesWriter && pageImagesWriter(stream) != 0) return 1;
  if (!section(stream, SECTION_EXAM_USER, SIZE_FICHE_USER) || !writeExamUser(exam, stream)) {
    perror("save ProtoExam: Error save fiche User");
    return 1;
  }
  // The count is taken from the list itself, because readVessels relies on the header to know how
  // many vessels to read. The work is done on a copy, so the examination's own header and slots
  // stay unchanged.
  ProtoHeader head = exam->head;
  head.nb_vaisseau = static_cast<uint32_t>(exam->vessels.size());
  head.slot_vessels = head.slot_patient = head.slot_user = 0;
  if (!section(stream, SECTION_EXAM_PROTO, sizeof head) || !writeExact(stream, &head, sizeof head)) {
    perror("save ProtoExam :Error writing Protocol");
    return 1;
  }
  if (mode == SAVE_MODE_SNAPSHOT) {
    const uint32_t size = static_cast<uint32_t>(getSizeImgSnapshot());
    if (!section(stream, SECTION_EXAM_SNAPSHOT, size) || saveBufferImageInFile(stream) != 0) return 1;
    if (!section(stream, SECTION_EXAM_SNAPSHOT_TIME, 4) || !writeExact(stream, &real_time_snapshot, 4)) {
      perror("Error writing real_time_snapshot");
      return 1;
    }
    return writeLetterAndComment(stream) ? 0 : 1;
  }
  if (!writeVessels(exam, stream)) return 1;
  // The vessel files are copied after the list is written, and a failed copy fails the whole save.
  if (mode == SAVE_MODE_FULL && !copyVesselFiles(exam)) return 1;
  return writeLetterAndComment(stream) ? 0 : 1;
}

int saveProtoExamFile(Exam* exam, const std::string& device_path, int mode) {
  return writeFileReplacing(platform::devicePath(device_path),
                            [&](FILE* out) { return saveProtoExam(exam, out, mode); });
}

namespace {

bool readVessels(Exam* exam, FILE* stream, uint32_t size, const char* file) {
  const uint32_t count = exam->head.nb_vaisseau;
  // Each vessel takes at least SIZE_VESSEL_ENTRY bytes, so a section the size of three entries can
  // hold three vessels at most; a larger count is refused before anything is built from it.
  if (count > size / SIZE_VESSEL_ENTRY) {
    std::printf("load ProtoExam: %u vessels do not fit a section of %u bytes\n", count, size);
    return false;
  }
  uint64_t used = 0;
  std::vector<std::unique_ptr<Vessel>> vessels;
  for (uint32_t i = 0; i < count; ++i) {
    auto vessel = std::make_unique<Vessel>();
    if (used + SIZE_VESSEL_ENTRY > size || !readExact(stream, &vessel->v, sizeof vessel->v)) {
      perror("load ProtoExam: Error reading Exam:");
      return false;
    }
    vessel->v.slot_param = vessel->v.slot_blocks = vessel->v.slot_visavis = 0;
    // The entry size already includes the ParamDop, although that is read only after the blocks,
    // so the check above covers both records.
    used += SIZE_VESSEL_ENTRY;
    if (vessel->v.acquired) {
      used += SIZE_VESSEL_BLOCKS;
      if (used > size) {
        std::printf("load ProtoExam: vessel %u passes the section\n", i);
        return false;
      }
      // The table gets its full length, but only the stored window starting at FIRST_BLOCK_STORED
      // is read from the file; the blocks before it keep their initial value.
      vessel->blocks.resize(NB_BLOCKS_VESSEL);
      if (!readExact(stream, &vessel->blocks[FIRST_BLOCK_STORED], SIZE_VESSEL_BLOCKS)) {
        perror("load ProtoExam: Error reading image:");
        return false;
      }
    }
    if (!readExact(stream, &vessel->param, sizeof vessel->param)) {
      perror("load ProtoExam: Error reading ParamDop:");
      return false;
    }
    // Defaults for older parameters go in before vesselRecordRefused, so the check judges the
    // record as it will be used.
    if (vessel->param.version < 2) setDefaultOldParamDop(&vessel->param);
    if (vesselRecordRefused(*vessel, file)) return false;
    vessels.push_back(std::move(vessel));
  }
  // The section must be used up to the byte, or the next section header would be read from the
  // wrong place. A header count of 2 with a section sized for three unacquired vessels is refused
  // here.
  if (used != size) {
    std::printf("load ProtoExam: vessel section of %u bytes holds %llu\n", size, static_cast<unsigned long long>(used));
    return false;
  }
  // The examination receives its list only once every vessel has passed, and searchAllVisavis must
  // come after that because it works on the examination.
  exam->vessels = std::move(vessels);
  searchAllVisavis(exam);
  // Stored columns carry their resolution: without this a stored vessel's
  // columns are never processed again and its pane stays empty.
  flag_resol_monit_OK = 1;
  return true;
}

}  // namespace

// Returns an examination the caller owns, or null once anything is refused; the unique_ptr frees a
// half-read one on each early return. The stream stays open and is the caller's to close.
Exam* loadProtoExam(FILE* stream, const char* file) {
  uint32_t version = 0;
  if (!readExact(stream, &version, sizeof version)) {
    std::printf("%s: error with size version\n", file);
    return nullptr;
  }
  // Only the low byte is compared: 0x0201 is accepted and 0x0102 is not.
  if ((version & 0xFF) != 1) {
    std::printf("%s: Error reading file : bad version\n", file);
    return nullptr;
  }
  auto exam = std::make_unique<Exam>();
  if (!readExamPatient(exam.get(), stream)) {
    std::printf("%s: load ProtoExam:error Patient read failed\n", file);
    return nullptr;
  }
  bool have_head = false;
  uint32_t type = 0, size = 0;
  // The attempt that ends the loop may already have consumed bytes, so the end check starts from
  // this saved offset and not from the stream's current position.
  long next = std::ftell(stream);  // where the next section must begin
  while (readSectionImg(stream, &type, &size) == 0) {
    // Checked for unknown types too, since fseek can move past the end of a file without reporting
    // an error.
    if (size > static_cast<uint32_t>(bytesLeft(stream))) {
      std::printf("%s: section %x of %u bytes passes the end of the file\n", file, type, size);
      return nullptr;
    }
    bool ok = true;
    switch (type) {
      case SECTION_EXAM_USER:
        ok = size == SIZE_FICHE_USER && readExamUser(exam.get(), stream);
        if (!ok) perror("load ProtoExam:error user read failed:");
        break;
      case SECTION_EXAM_PROTO:
        std::printf("size proto = %u\n", size);
        ok = size == sizeof(ProtoHeader) && readExact(stream, &exam->head, sizeof exam->head);
        if (!ok) perror("load ProtoExam:Error reading proto:");
        // A header replaces any earlier one, so vessels read under the earlier count are dropped
        // with it.
        have_head = ok;
        exam->vessels.clear();
        break;
      case SECTION_EXAM_SNAPSHOT:
        // The size field leaves out the leading length word.
        ok = static_cast<long>(size) + 4 <= bytesLeft(stream) && loadBufferImageInFile(stream, size) == 0;
        if (ok) flag_snapshot = 1;
        break;
      case SECTION_EXAM_SNAPSHOT_TIME:
        ok = size == 4 && readExact(stream, &real_time_snapshot, 4);
        if (!ok) perror("error with size real_time_snapshot");
        break;
      case SECTION_EXAM_VESSELS:
        // The header must come first because the number of vessels is taken from it; saveProtoExam
        // writes them in that order.
        ok = have_head && readVessels(exam.get(), stream, size, file);
        if (!have_head) std::printf("load ProtoExam: vessel list before the header\n");
        break;
      case SECTION_EXAM_LETTER:
        ok = loadLetterSection(stream, size) == 0;
        break;
      case SECTION_EXAM_COMMENT:
        ok = loadGlobalCommentInFile(stream, size) == 0;
        break;
      default:
        std::printf("unknown section %x \n", type);
        // An unknown type is stepped over by its size, so a section this loader does not handle
        // does not make the file unreadable.
        ok = std::fseek(stream, size, SEEK_CUR) == 0;
        break;
    }
    if (!ok) {
      std::printf("%s: section %x refused\n", file, type);
      return nullptr;
    }
    next = std::ftell(stream);
  }
  // Sections follow one another up to the last byte: anything else means
  // bytes were inserted or removed and what follows is shifted.
  if (!atEndFrom(stream, next)) {
    std::printf("%s: bytes after offset %ld that are no section\n", file, next);
    return nullptr;
  }
  if (!have_head) {
    std::printf("%s: load ProtoExam: no protocol header\n", file);
    return nullptr;
  }
  // The stored count can differ from the list: a snapshot of a five-vessel examination stores 5
  // but no vessel section, and comes out here with 0.
  exam->head.nb_vaisseau = static_cast<uint32_t>(exam->vessels.size());
  exam->head.slot_vessels = exam->head.slot_patient = exam->head.slot_user = 0;
  return exam.release();
}

// A result of -1 means that no copy was made, either because an archive is under review or because
// the write failed.
int saveRestoreProto(Exam* exam) {
  // Reviewing an archive never touches the interrupted examination's copy.
  if (mode_archive == 2) return -1;
  if (saveProtoExamFile(exam, FILE_RESTORE_EXAM, SAVE_MODE_RESTORE) != 0) {
    std::printf("open restoreExam failed: %s\n", FILE_RESTORE_EXAM);
    return -1;
  }
  return 0;
}

int loadArchiveDiag(const char* name) {
  if (!name || !isPlainName(name)) {
    std::printf("File view open problem: %s is not a plain file name\n", name ? name : "");
    return -1;
  }
  const std::string path = platform::devicePath(std::string(pathname_exam) + "/" + name);
  FILE* in = platform::fopenRegularFile(path);
  if (!in) {
    std::printf("File view open problem\n");
    return -1;
  }
  Exam* exam = loadProtoExam(in, path.c_str());
  std::fclose(in);
  if (!exam) {
    std::printf("error load exam DIAG !!\n");
    return -1;
  }
  std::printf("loadExamProto OK\n");
  // The global takes over the examination that loadProtoExam handed out, so it must not be freed
  // here.
  proto_Archive = exam;
  const std::string rep = std::string(pathname_exam) + "/rep_" + name;
  std::printf("rep_buff = %s\n", rep.c_str());
  std::error_code ec;
  // The folder that a full save makes decides how the archive opens. Without it flag_archive is 1,
  // and exam type 3 is marked as a saved snapshot, any other type as a saved examination; with it
  // flag_archive is 2 and the vessel files are fetched as well.
  if (!std::filesystem::is_directory(platform::devicePath(rep), ec)) {
    flag_archive = 1;
    setSavedState(examTypeOf(exam) == 3 ? KIND_SNAPSHOT : KIND_EXAM, STATE_SAVED);
    return 0;
  }
  flag_archive = 2;
  std::printf("flag_archive = 2: exam type FDIAG, buffer OK!\n");
  // A folder of its own: stale files of an earlier review go first.
  const std::string review = platform::devicePath(DIR_REVIEW_EXAM);
  std::filesystem::remove_all(review, ec);
  std::filesystem::create_directories(review, ec);
  setWorkingSetDir(DIR_REVIEW_EXAM);
  for (auto& vessel : exam->vessels) {
    if (!vessel->v.acquired) continue;
    const std::string file(vessel->v.file_name, strnlen(vessel->v.file_name, sizeof vessel->v.file_name));
    std::printf("Copy %s\n", file.c_str());
    std::filesystem::copy_file(platform::devicePath(rep + "/" + file), review + "/" + file,
                               std::filesystem::copy_options::overwrite_existing, ec);
    // A missing file leaves that vessel without its buffer; the rest opens.
    if (ec) std::printf("pb recopie fichier %s: %s\n", file.c_str(), ec.message().c_str());
  }
  // Only the full kind is marked as saved here; the other two kinds are set to never saved.
  setSavedState(KIND_FULL, STATE_SAVED);
  setSavedState(KIND_EXAM, STATE_NEVER_SAVED);
  setSavedState(KIND_SNAPSHOT, STATE_NEVER_SAVED);
  return 0;
}
