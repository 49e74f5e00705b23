// The report letter between the letter window and the files: its text and
// the list of font runs, held in memory, stored at the end of a monitoring
// archive and in the examination file's letter section.
#pragma once
#include <cstdint>
#include <cstdio>

// The multi-line text widget's attribute record of one run.
struct LetterAttrs {
  char* font;                 // font name, owned; nullptr when the run names none
  uint32_t text_color;
  uint32_t background_color;
  uint32_t word3;             // the widget's own two words, kept as they are
  uint32_t word4;
};

// One font run of the letter in memory.
struct Seg_letter {
  int32_t start;  // first character of the run
  int32_t end;    // character after the run
  LetterAttrs attrs;
  Seg_letter* next;
};

// A run as stored: 32 bytes, the font name follows it. The font slot is
// written as 0; the next slot is non-zero on every run but the last.
struct StoredSegLetter {
  int32_t start;
  int32_t end;
  uint32_t font;
  uint32_t text_color;
  uint32_t background_color;
  uint32_t word3;
  uint32_t word4;
  uint32_t next;
};
static_assert(sizeof(StoredSegLetter) == 32);

// Values of the letter record's first word.
constexpr uint32_t LETTER_NONE = 0;
constexpr uint32_t LETTER_PRESENT = 1;

// The letter in memory: null text and no run when there is no letter.
extern char* text_letter;
extern Seg_letter* first_seg;

// Frees the text and every run; both pointers become null.
void freeLetter();
// Replaces the text of the letter (copied); runs are kept.
void setLetterText(const char* text);
// Appends a run {start, end, attrs} with its own copy of the font name;
// false when memory runs out.
bool appendSegLetter(int32_t start, int32_t end, const LetterAttrs& attrs);

// Stored size of the letter record: 4 without a letter, else 8 + text length
// + the sum over runs of 36 + font name length (lengths with their zero).
uint32_t getSizeLetter();

// Results of saveLetterInFile.
constexpr int LETTER_WRITTEN = 0;
constexpr int LETTER_EMPTY_WRITTEN = -1;  // no letter: only the word 0 was written
constexpr int LETTER_WRITE_FAILED = -2;

// Writes the letter record at the stream's position.
int saveLetterInFile(FILE* file);

// Reads a letter record into memory, never past byte offset `end` of the
// file (the end of the letter's section; -1: the end of the file). 0 with a
// letter; -1 without one, after a failed read, or for a malformed record
// (with a message; what was read before the fault is kept).
int loadLetterInFile(FILE* file, long end = -1);
