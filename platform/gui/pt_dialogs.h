// Standard dialogs. Each one is a real modal window (shown, clickable) and
// takes a scripted answer from the test driver when one is queued.
#pragma once
#include "platform/gui/pt_widget.h"

// Returns the 1-based button chosen (escape_button on Escape, default on Enter).
int PtAlert(PtWidget_t* parent, const PhPoint_t* location, const char* title, const PhImage_t* image,
            const char* message, const char* msg_font, int btn_count, const char** buttons,
            const char** btn_fonts, int default_button, int escape_button, int flags);
// A question with a text field; returns the button chosen, the text in `text`.
int PtPrompt(PtWidget_t* parent, const PhPoint_t* location, const char* title, const PhImage_t* image,
             const char* message, const char* msg_font, int btn_count, const char** buttons,
             const char** btn_fonts, int default_button, int escape_button, int text_len, char* text,
             const char* text_font, const PhDim_t* dim, int flags);
constexpr int Pt_MODAL = 0x1;
constexpr int Pt_ESC_DISABLE = 0x2;

// File selection: 0 with the chosen path, or -1 (cancel, failure).
struct PtFileSelectionInfo_t {
  short ret;  // Pt_FSDIALOG_BTN1 (accept) or Pt_FSDIALOG_BTN2 (cancel)
  char path[1024];
  PhDim_t dim;
  PhPoint_t pos;
  char format[80];
  char pattern[80];
  void* user_data;
  void* confirm_display;
  void* confirm_selection;
  void* new_directory;
  char* btn1;
  char* btn2;
  unsigned num_args;
  void* args;
  void* minfo;
};
constexpr short Pt_FSDIALOG_BTN1 = 1;
constexpr short Pt_FSDIALOG_BTN2 = 2;
constexpr int Pt_FSR_NO_FCHECK = 0x1;
int PtFileSelection(PtWidget_t* parent, const PhPoint_t* pos, const char* title, const char* root_dir,
                    const char* file_pattern, const char* btn1, const char* btn2, const char* format,
                    PtFileSelectionInfo_t* info, int flags);

// Font selection: the chosen font name, or nullptr on cancel.
const char* PtFontSelection(PtWidget_t* parent, const PhPoint_t* pos, const char* title, const char* font,
                            long symbol, unsigned flags, const char* sample);

// Print selection over a print context: Pt_PRINTSEL_PRINT, Pt_PRINTSEL_CANCEL
// or Pt_PRINTSEL_PREVIEW; the destination (printer or file) goes into the context.
struct PpPrintContext_t;
constexpr int Pt_PRINTSEL_PRINT = 1;
constexpr int Pt_PRINTSEL_PREVIEW = 2;
constexpr int Pt_PRINTSEL_CANCEL = 3;
int PtPrintSelect(PtWidget_t* parent, const PhPoint_t* location, const char* title, PpPrintContext_t* pc,
                  const char* btn1, const char* btn2, const char* btn3, const char* label, int flags);
