// Letter models: reusable letters kept as files under "/home/letter". A model
// holds the text (u32 length with its zero, the bytes) and then, until the end
// of the file, one record per font run: u32 start, u32 end, the 20-byte
// attribute record whose first word is non-zero when a font name follows, and
// then the font name (u32 length with its zero, the bytes).
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

constexpr const char* LETTER_MODEL_DIR = "/home/letter";

struct ModelRun {
  int32_t start = 0;
  int32_t end = 0;
  std::optional<std::string> font;  // absent: the run keeps the widget's font
  uint32_t text_color = 0;
  uint32_t background_color = 0;
  uint32_t word3 = 0;
  uint32_t word4 = 0;
};

struct LetterModel {
  std::string text;
  std::vector<ModelRun> runs;
};

// The most a model file may hold. A letter fits one printed page: its text
// and font runs take a few kilobytes. A larger file is no model, and every
// key typed in a letter that held its runs would be slow.
constexpr long kMaxLetterModelFile = 64 * 1024;

// Results of readModelLetter besides 0.
constexpr int MODEL_DAMAGED = -1;
constexpr int MODEL_TOO_LARGE = -2;

// Writes a model at the stream's position; 0, or -1 when a write failed.
int writeModelLetter(FILE* file, const LetterModel& model);
// Reads a model from the stream's position to the end of the file, never
// more than kMaxLetterModelFile bytes and one (a file still growing stops
// there). 0; MODEL_DAMAGED (with a message) when it is cut short or
// malformed; MODEL_TOO_LARGE (with a message) past the bound.
int readModelLetter(FILE* file, LetterModel* model);

// The model file named `name` in the models folder (a device path); empty
// when the name is no plain file name.
std::string modelLetterPath(const std::string& name);
// Writes a model file whole (temporary file, sync, rename); 0 or -1.
int writeModelLetterFile(const std::string& path, const LetterModel& model);
