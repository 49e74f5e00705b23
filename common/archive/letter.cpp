/*
 * Keeps one letter in two globals, a C string and a singly linked list of runs, and turns it into
 * a packed binary record and back. Saving writes the text, then walks the list and puts each run's
 * font name right after its record. Loading empties the globals first and rebuilds the list
 * through appendSegLetter. getSizeLetter repeats the writer's arithmetic without writing, so the
 * two must change together. Lengths found in a file are checked against the end of the record
 * before memory is taken for them.
 */
#include "common/archive/letter.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <new>

char* text_letter = nullptr;
Seg_letter* first_seg = nullptr;

namespace {

// Null for an empty list, which tells appendSegLetter to set first_seg instead of linking.
Seg_letter* lastSeg() {
  Seg_letter* s = first_seg;
  while (s && s->next) s = s->next;
  return s;
}

// Counts the closing zero, so a run without a font counts 1: the writer stores an empty string for
// it.
uint32_t fontLength(const Seg_letter* s) {
  return static_cast<uint32_t>((s->attrs.font ? strlen(s->attrs.font) : 0) + 1);
}

bool writeAll(FILE* file, const void* data, size_t n, const char* what) {
  // fwrite returns 0 for an empty item, so zero bytes must count as success before the call.
  if (n == 0 || fwrite(data, n, 1, file) == 1) return true;
  perror(what);
  return false;
}

// Reading bounded by the end of the letter's section or file.
struct BoundedReader {
  FILE* file;
  long end;

  long left() const {
    // Asked afresh each time, so every read shrinks what is left; a failed ftell leaves 0 and
    // refuses further data.
    long pos = ftell(file);
    return pos < 0 || pos > end ? 0 : end - pos;
  }
  // Reads n bytes; false with the message when they are not all there.
  bool read(void* out, size_t n, const char* what) {
    if (static_cast<unsigned long>(left()) < n) {
      fprintf(stderr, "%s record cut short\n", what);
      return false;
    }
    if (fread(out, n, 1, file) == 1) return true;
    perror(what);
    return false;
  }
  // A length with its zero, then the bytes: a new string or nullptr.
  char* readString(const char* length_what, const char* bytes_what) {
    uint32_t len = 0;
    if (!read(&len, 4, length_what)) return nullptr;
    // Tested before malloc, so a damaged length such as 0xFFFFFFFF takes no memory. Zero is
    // refused because even an empty string stores its zero, and s[len - 1] needs a byte.
    if (len == 0 || len > static_cast<unsigned long>(left())) {
      fprintf(stderr, "%s %u bytes: past the end of the letter\n", length_what, len);
      return nullptr;
    }
    char* s = static_cast<char*>(malloc(len));
    if (!s) return nullptr;
    if (!read(s, len, bytes_what)) {
      free(s);
      return nullptr;
    }
    s[len - 1] = '\0';  // kept bounded even if the file lost its zero
    return s;
  }
};

long fileEnd(FILE* file) {
  struct stat st;
  return fstat(fileno(file), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

}  // namespace

void freeLetter() {
  free(text_letter);
  text_letter = nullptr;
  while (first_seg) {
    Seg_letter* next = first_seg->next;
    free(first_seg->attrs.font);
    delete first_seg;
    first_seg = next;
  }
}

void setLetterText(const char* text) {
  // Copied before the old text is freed, so text_letter itself may be passed in.
  char* copy = text ? strdup(text) : nullptr;
  free(text_letter);
  text_letter = copy;
}

bool appendSegLetter(int32_t start, int32_t end, const LetterAttrs& attrs) {
  auto* seg = new (std::nothrow) Seg_letter{start, end, attrs, nullptr};
  if (!seg) return false;
  // The node must not keep the caller's pointer, because freeLetter frees whatever font it finds.
  seg->attrs.font = nullptr;
  if (attrs.font && !(seg->attrs.font = strdup(attrs.font))) {
    delete seg;
    return false;
  }
  if (Seg_letter* last = lastSeg())
    last->next = seg;
  else
    first_seg = seg;
  return true;
}

uint32_t getSizeLetter() {
  if (!text_letter) return 4;
  uint32_t size = 8 + static_cast<uint32_t>(strlen(text_letter) + 1);
  // 36 is the 32-byte record and the 4-byte font length. "hello" with one fontless run gives 8 + 6
  // + 36 + 1 = 51.
  for (const Seg_letter* s = first_seg; s; s = s->next) size += 36 + fontLength(s);
  return size;
}

int saveLetterInFile(FILE* file) {
  if (!text_letter) {
    uint32_t none = LETTER_NONE;
    return writeAll(file, &none, 4, "type letter :Error writing label") ? LETTER_EMPTY_WRITTEN
                                                                       : LETTER_WRITE_FAILED;
  }
  uint32_t type = LETTER_PRESENT;
  uint32_t len = static_cast<uint32_t>(strlen(text_letter) + 1);
  if (!writeAll(file, &type, 4, "type_letter :Error writing label") ||
      !writeAll(file, &len, 4, "length letter :Error writing len") ||
      !writeAll(file, text_letter, len, "text_letter :Error writing text letter"))
    return LETTER_WRITE_FAILED;
  for (const Seg_letter* s = first_seg; s; s = s->next) {
    StoredSegLetter rec{s->start, s->end, 0, s->attrs.text_color, s->attrs.background_color,
                        s->attrs.word3, s->attrs.word4, s->next ? 1u : 0u};
    uint32_t font_len = fontLength(s);
    const char* font = s->attrs.font ? s->attrs.font : "";
    if (!writeAll(file, &rec, sizeof rec, "current_seg :Error writing Seg_letter") ||
        !writeAll(file, &font_len, 4, "length letter :Error writing len") ||
        !writeAll(file, font, font_len, "current seg :Error writing Seg_letter attrs.font"))
      return LETTER_WRITE_FAILED;
  }
  return LETTER_WRITTEN;
}

int loadLetterInFile(FILE* file, long end) {
  // Done before any read, so a failed load never leaves the previous letter behind.
  freeLetter();
  BoundedReader in{file, end < 0 ? fileEnd(file) : end};
  uint32_t type = 0;
  if (!in.read(&type, 4, "Error reading label letter:")) return -1;
  if (type != LETTER_PRESENT) return -1;
  text_letter = in.readString("Error reading length text_letter:", "Error reading text_letter:");
  if (!text_letter) return -1;
  const int32_t text_len = static_cast<int32_t>(strlen(text_letter));
  // Runs follow until the one whose next slot is 0; a letter may have none,
  // and then its section or file ends right after the text.
  bool more = in.left() > 0;
  while (more) {
    printf("while ... loadLetterInFile\n");
    StoredSegLetter rec;
    if (!in.read(&rec, sizeof rec, "Error reading seg:")) return -1;
    // The end is exclusive: for a text of 3 characters, 0-3 passes and 0-4 does not.
    if (rec.start < 0 || rec.end < rec.start || rec.end > text_len) {
      fprintf(stderr, "letter run %d-%d outside its text of %d characters\n", rec.start, rec.end,
              text_len);
      return -1;
    }
    char* font = in.readString("Error reading length seg:", "Error reading font seg:");
    if (!font) return -1;
    LetterAttrs attrs{font, rec.text_color, rec.background_color, rec.word3, rec.word4};
    bool ok = appendSegLetter(rec.start, rec.end, attrs);
    // appendSegLetter made its own copy, so this one is freed whether or not the append worked.
    free(font);
    if (!ok) return 0;  // out of memory: keep the runs read so far
    more = rec.next != 0;
  }
  return 0;
}
