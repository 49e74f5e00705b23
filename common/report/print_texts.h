// The texts of the print-selection dialog, taken from a program's message
// database so that the dialog follows the language.
#pragma once
#include <string>
#include <vector>

#include "platform/gui/pt_dialogs.h"

struct PrintDialogTexts {
  std::string title;                   // the dialog's title
  std::vector<std::string> store;      // the texts the arguments point into
  std::vector<PtPrintSelText_t> args;  // one per custom text of the dialog
};

// Fills `texts` through `lookup` (message label -> text); -1 when a label
// has no text.
int getInfoParameters(PrintDialogTexts& texts, std::string (*lookup)(const char* label));
