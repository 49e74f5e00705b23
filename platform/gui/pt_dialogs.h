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

// File selection: 0 with the chosen path (info->ret says accept or cancel),
// or -1 when the selector cannot be shown (no info, no such root folder).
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
// Custom texts of the print-selection dialog and of its printer-properties
// page, so that a program gives them in its own language.
enum PtPrintSelTextId {
  Pt_PRINTSEL_TXT_BTN1 = 1, Pt_PRINTSEL_TXT_BTN2, Pt_PRINTSEL_TXT_BTN3, Pt_PRINTSEL_TXT_NAME,
  Pt_PRINTSEL_TXT_SEND_TO_PRINTER, Pt_PRINTSEL_TXT_SEND_TO_FILE, Pt_PRINTSEL_TXT_PRINT_PAGES,
  Pt_PRINTSEL_TXT_PRINT_ORDER, Pt_PRINTSEL_TXT_PREFERENCES, Pt_PRINTSEL_TXT_FILE, Pt_PRINTSEL_TXT_ALL,
  Pt_PRINTSEL_TXT_SELECTION, Pt_PRINTSEL_TXT_RANGE, Pt_PRINTSEL_TXT_FROM, Pt_PRINTSEL_TXT_TO,
  Pt_PRINTSEL_TXT_COPIES, Pt_PRINTSEL_TXT_REVERSED, Pt_PRINTSEL_TXT_DOUBLE_SIDED, Pt_PRINTSEL_TXT_COLLATED,
  Pt_PRINTSEL_TXT_NOT_COLLATED,
  Pt_PRINTPROP_TXT_CANCEL, Pt_PRINTPROP_TXT_APPLY, Pt_PRINTPROP_TXT_DONE, Pt_PRINTPROP_TXT_PROPERTIES,
  Pt_PRINTPROP_TXT_PAPER, Pt_PRINTPROP_TXT_GRAPHICS, Pt_PRINTPROP_TXT_MARGINS, Pt_PRINTPROP_TXT_PRINTERS,
  Pt_PRINTPROP_TXT_DEFAULTS, Pt_PRINTPROP_TXT_PAPER_SIZE, Pt_PRINTPROP_TXT_PAPER_SOURCE,
  Pt_PRINTPROP_TXT_PAPER_TYPE, Pt_PRINTPROP_TXT_ORIENTATION, Pt_PRINTPROP_TXT_PORTRAIT,
  Pt_PRINTPROP_TXT_LANDSCAPE, Pt_PRINTPROP_TXT_COLOR_MODE, Pt_PRINTPROP_TXT_DITHERING,
  Pt_PRINTPROP_TXT_RESOLUTION, Pt_PRINTPROP_TXT_INTENSITY, Pt_PRINTPROP_TXT_DARKEST,
  Pt_PRINTPROP_TXT_LIGHTEST, Pt_PRINTPROP_TXT_TOP, Pt_PRINTPROP_TXT_BOTTOM, Pt_PRINTPROP_TXT_LEFT,
  Pt_PRINTPROP_TXT_RIGHT, Pt_PRINTPROP_TXT_UNITS, Pt_PRINTPROP_TXT_INCHES, Pt_PRINTPROP_TXT_MILLIMETERS,
  Pt_PRINTPROP_TXT_SAVE_PERSONAL_DEFAULTS, Pt_PRINTPROP_TXT_LOAD_PERSONAL_DEFAULTS,
  Pt_PRINTPROP_TXT_LOAD_FACTORY_SETTINGS, Pt_PRINTPROP_TXT_DEFAULT_PRINTER, Pt_PRINTPROP_TXT_CURRENT_PRINTER,
  Pt_PRINTPROP_TXT_FONTMAP, Pt_PRINTPROP_TXT_REVERSED_ORDER, Pt_PRINTPROP_TXT_DOUBLE_SIDED,
  Pt_PRINTPROP_TXT_COLLATED, Pt_PRINTPROP_TXT_PRINT_ORDER,
  Pt_PRINTSEL_TXT_COUNT  // one past the last identifier
};
struct PtPrintSelText_t {
  int id;
  const char* text;
};
// With custom texts: -1 (nothing shown) when one has an unknown identifier
// or no text.
int PtPrintSelect(PtWidget_t* parent, const PhPoint_t* location, const char* title, PpPrintContext_t* pc,
                  const char* btn1, const char* btn2, const char* btn3, const char* label, int flags,
                  int num_texts = 0, const PtPrintSelText_t* texts = nullptr);
