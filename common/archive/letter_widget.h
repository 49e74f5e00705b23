// The letter between the memory and the letter window's multi-line text
// widget, and letter models read into or written from that widget.
#pragma once
#include <cstdio>
#include <string>

struct PtWidget_t;

// Replaces the letter in memory by the widget's text and font runs.
void saveLetter(PtWidget_t* widget);
// Puts the letter in memory into the widget; nothing when there is none.
void loadLetter(PtWidget_t* widget);
// Writes or reads a letter model between the widget and the open file.
// A model is read whole before the widget changes: MODEL_DAMAGED or
// MODEL_TOO_LARGE (letter_model.h) leave the widget as it was.
int saveModelLetter(FILE* file, PtWidget_t* widget);
int loadModelLetter(FILE* file, PtWidget_t* widget);
// Writes the widget's text as the model file `path` (a device path mapped
// already), whole or not at all; 0, or -1 with the earlier file untouched.
int saveModelLetterFile(const std::string& path, PtWidget_t* widget);
// Measures the widget's text; 0 when it fits a page, -1 when it does not.
int calculateTextHeight(PtWidget_t* widget);
