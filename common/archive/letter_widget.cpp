#include "common/archive/letter_widget.h"

#include "common/archive/letter.h"
#include "common/archive/letter_model.h"
#include "common/archive/text_height.h"

// The widget layer's multi-line text is not part of the build yet: until it
// is, the letter in memory and the model files are handled by letter.h and
// letter_model.h alone, and these leave memory and widget unchanged.
void saveLetter(PtWidget_t*) { fprintf(stderr, "saveLetter: text widget not available\n"); }

void loadLetter(PtWidget_t*) {
  if (text_letter) fprintf(stderr, "loadLetter: text widget not available\n");
}

int saveModelLetter(FILE*, PtWidget_t*) {
  fprintf(stderr, "saveModelLetter: text widget not available\n");
  return -1;
}

int loadModelLetter(FILE* file, PtWidget_t*) {
  LetterModel model;
  if (readModelLetter(file, &model) != 0) return -1;
  fprintf(stderr, "loadModelLetter: text widget not available\n");
  return -1;
}

int calculateTextHeight(PtWidget_t*) { return calculateTextHeight(std::span<const LineExtent>{}); }
