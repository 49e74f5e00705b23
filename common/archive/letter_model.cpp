/*
 * Turns a letter model into a flat file and back: the text, then runs until the bytes end, with no
 * run count. Reading copies the stream into a bounded string, settles the size question, and only
 * then parses that copy through a memory stream. A model that fails to parse is emptied, so a
 * caller gets a whole model or none. Writing to a path goes through AtomicFile and is committed
 * only after the last run was written.
 */
#include "common/archive/letter_model.h"

#include <algorithm>
#include <cstring>

#include "common/archive/atomic_file.h"
#include "common/archive/record_io.h"
#include "common/records/plain_name.h"
#include "platform/devroot.h"

namespace {

// Written as raw memory, so field order and sizes are the file format. Unlike StoredSegLetter it
// has no next slot, hence 28 bytes and not 32.
struct StoredModelRun {
  int32_t start;
  int32_t end;
  uint32_t font;  // non-zero: a font name follows
  uint32_t text_color;
  uint32_t background_color;
  uint32_t word3;
  uint32_t word4;
};
static_assert(sizeof(StoredModelRun) == 28);

bool put(FILE* f, const void* p, size_t n) { return n == 0 || fwrite(p, n, 1, f) == 1; }

bool putString(FILE* f, const std::string& s) {
  uint32_t len = static_cast<uint32_t>(s.size() + 1);
  return put(f, &len, 4) && put(f, s.c_str(), len);
}

// The model's bytes from the stream, at most the bound and one.
bool readBounded(FILE* f, std::string* out) {
  out->clear();
  char buf[4096];
  while (out->size() <= static_cast<size_t>(kMaxLetterModelFile)) {
    // The one byte past the bound tells a full model from a larger one: after 16 reads of 4096
    // bytes the string holds 65536, and the next read asks for 1.
    const size_t want = std::min(sizeof buf, static_cast<size_t>(kMaxLetterModelFile) + 1 - out->size());
    const size_t n = fread(buf, 1, want, f);
    out->append(buf, n);
    if (n < want) break;
  }
  return out->size() <= static_cast<size_t>(kMaxLetterModelFile);
}

// A length with its zero and the bytes, bounded by the end of the file.
bool getString(FILE* f, std::string* out, const char* what) {
  uint32_t len = 0;
  if (fread(&len, 4, 1, f) != 1 || len == 0 || len > static_cast<unsigned long>(bytesLeft(f))) {
    fprintf(stderr, "letter model: bad %s length %u\n", what, len);
    return false;
  }
  std::string s(len, '\0');
  if (fread(s.data(), len, 1, f) != 1) return false;
  // Cut at the first zero, so the length used to check runs is that of the visible text:
  // "ab\0cd\0" stored with length 6 becomes "ab". Without any zero, all the bytes are kept.
  out->assign(s.c_str(), strnlen(s.c_str(), len));
  return true;
}

int parseModel(FILE* file, LetterModel* model) {
  if (!getString(file, &model->text, "text")) return -1;
  const int32_t text_len = static_cast<int32_t>(model->text.size());
  // Runs follow up to the last byte; a piece of a run is a damaged file.
  while (bytesLeft(file) > 0) {
    StoredModelRun rec;
    if (fread(&rec, sizeof rec, 1, file) != 1) {
      fprintf(stderr, "letter model: run cut short\n");
      return -1;
    }
    // An end equal to the text length is valid, since the end is exclusive; an empty run passes
    // too.
    if (rec.start < 0 || rec.end < rec.start || rec.end > text_len) {
      fprintf(stderr, "letter model: run %d-%d outside the text\n", rec.start, rec.end);
      return -1;
    }
    ModelRun run{rec.start, rec.end, std::nullopt, rec.text_color, rec.background_color,
                 rec.word3, rec.word4};
    // The slot is only a flag here; its value is not used otherwise.
    if (rec.font) {
      std::string font;
      if (!getString(file, &font, "font name")) return -1;
      run.font = font;
    }
    model->runs.push_back(run);
  }
  return 0;
}

}  // namespace

int writeModelLetter(FILE* file, const LetterModel& model) {
  if (!putString(file, model.text)) {
    perror("letter model: error writing text");
    return -1;
  }
  for (const ModelRun& r : model.runs) {
    printf("start %d, end %d \n", r.start, r.end);
    StoredModelRun rec{r.start,        r.end,   r.font ? 1u : 0u, r.text_color, r.background_color,
                       r.word3,        r.word4};
    if (!put(file, &rec, sizeof rec) || (r.font && !putString(file, *r.font))) {
      perror("letter model: error writing run");
      return -1;
    }
  }
  return 0;
}

int readModelLetter(FILE* file, LetterModel* model) {
  model->text.clear();
  model->runs.clear();
  std::string bytes;
  if (!readBounded(file, &bytes)) {
    fprintf(stderr, "letter model: more than %ld bytes, refused\n", kMaxLetterModelFile);
    return MODEL_TOO_LARGE;
  }
  // Parsed from what was read: the file may change meanwhile.
  FILE* copy = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb");
  if (!copy) {
    fprintf(stderr, "letter model: empty\n");
    return MODEL_DAMAGED;
  }
  const int r = parseModel(copy, model) == 0 ? 0 : MODEL_DAMAGED;
  fclose(copy);
  // parseModel may have filled the text and several runs before it met the damage.
  if (r != 0) {
    model->text.clear();
    model->runs.clear();
  }
  return r;
}

std::string modelLetterPath(const std::string& name) {
  // The empty path is the refusal; saveModelLetterFile turns it into -1.
  if (!isPlainName(name)) return {};
  return platform::devicePath(std::string(LETTER_MODEL_DIR) + "/" + name);
}

int writeModelLetterFile(const std::string& path, const LetterModel& model) {
  AtomicFile out(path);
  if (!out.open()) {
    perror(path.c_str());
    return -1;
  }
  // Returning here skips commit, so a half-written model does not take the place of the file at
  // path.
  if (writeModelLetter(out.stream(), model) != 0) return -1;
  return out.commit() ? 0 : -1;
}
