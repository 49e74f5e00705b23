/*
 * Gathers the translated texts of the print dialog. getInfoParameters asks `lookup` for the title
 * and then for the text of each table entry, keeps the strings in the caller's PrintDialogTexts,
 * and finally pairs each text id with a pointer to its string. It is all or nothing: one missing
 * text makes the call fail, so the dialog is never given a partly filled list.
 */
#include "common/report/print_texts.h"

namespace {

// Ties a text id of the print dialog to its label. The position in the table matters too: entry i
// finds its text in store[i].
struct Entry {
  int id;
  const char* label;
};

// The dialog's custom texts by the labels that hold them.
constexpr Entry kEntries[] = {
    {Pt_PRINTSEL_TXT_BTN1, "PtLabelPrint_Btn1"},
    {Pt_PRINTSEL_TXT_BTN2, "PtLabelPrint_Btn2"},
    {Pt_PRINTSEL_TXT_BTN3, "PtLabelPrint_Btn3"},
    {Pt_PRINTSEL_TXT_NAME, "PtLabelPrint_Name"},
    {Pt_PRINTSEL_TXT_SEND_TO_PRINTER, "PtLabelPrint_SendToPrinter"},
    {Pt_PRINTSEL_TXT_SEND_TO_FILE, "PtLabelPrint_SendToFile"},
    {Pt_PRINTSEL_TXT_PRINT_PAGES, "PtLabelPrint_PrintPages"},
    {Pt_PRINTSEL_TXT_PRINT_ORDER, "PtLabelPrint_PrintOrder"},
    {Pt_PRINTSEL_TXT_PREFERENCES, "PtLabelPrint_Preferences"},
    {Pt_PRINTSEL_TXT_FILE, "PtLabelPrint_File"},
    {Pt_PRINTSEL_TXT_ALL, "PtLabelPrint_All"},
    {Pt_PRINTSEL_TXT_SELECTION, "PtLabelPrint_Selection"},
    {Pt_PRINTSEL_TXT_RANGE, "PtLabelPrint_Range"},
    {Pt_PRINTSEL_TXT_FROM, "PtLabelPrint_From"},
    {Pt_PRINTSEL_TXT_TO, "PtLabelPrint_To"},
    {Pt_PRINTSEL_TXT_COPIES, "PtLabelPrint_Copies"},
    {Pt_PRINTSEL_TXT_REVERSED, "PtLabelPrint_Reversed"},
    {Pt_PRINTSEL_TXT_DOUBLE_SIDED, "PtLabelPrint_DoubleSided"},
    {Pt_PRINTSEL_TXT_COLLATED, "PtLabelPrint_Collated"},
    {Pt_PRINTSEL_TXT_NOT_COLLATED, "PtLabelPrint_NotCollated"},
    {Pt_PRINTPROP_TXT_CANCEL, "PtLabelPropPrintCancel"},
    {Pt_PRINTPROP_TXT_APPLY, "PtLabelPropPrintApply"},
    {Pt_PRINTPROP_TXT_DONE, "PtLabelPropPrintDone"},
    {Pt_PRINTPROP_TXT_PROPERTIES, "PtLabelPropPrintProperties"},
    {Pt_PRINTPROP_TXT_PAPER, "PtLabelPropPrintPaper"},
    {Pt_PRINTPROP_TXT_GRAPHICS, "PtLabelPropPrintGraphics"},
    {Pt_PRINTPROP_TXT_MARGINS, "PtLabelPropPrintMargins"},
    {Pt_PRINTPROP_TXT_PRINTERS, "PtLabelPropPrintPrinters"},
    {Pt_PRINTPROP_TXT_DEFAULTS, "PtLabelPropPrintDefaults"},
    {Pt_PRINTPROP_TXT_PAPER_SIZE, "PtLabelPropPrintPaperSize"},
    {Pt_PRINTPROP_TXT_PAPER_SOURCE, "PtLabelPropPrintPaperSource"},
    {Pt_PRINTPROP_TXT_PAPER_TYPE, "PtLabelPropPrintPaperType"},
    {Pt_PRINTPROP_TXT_ORIENTATION, "PtLabelPropPrintOrientation"},
    {Pt_PRINTPROP_TXT_PORTRAIT, "PtLabelPropPrintPortrait"},
    {Pt_PRINTPROP_TXT_LANDSCAPE, "PtLabelPropPrintLandscape"},
    {Pt_PRINTPROP_TXT_COLOR_MODE, "PtLabelPropPrintColorMode"},
    {Pt_PRINTPROP_TXT_DITHERING, "PtLabelPropPrintDithering"},
    {Pt_PRINTPROP_TXT_RESOLUTION, "PtLabelPropPrintResolution"},
    {Pt_PRINTPROP_TXT_INTENSITY, "PtLabelPropPrintIntensity"},
    {Pt_PRINTPROP_TXT_DARKEST, "PtLabelPropPrintDarkest"},
    {Pt_PRINTPROP_TXT_LIGHTEST, "PtLabelPropPrintLightest"},
    {Pt_PRINTPROP_TXT_TOP, "PtLabelPropPrintTop"},
    {Pt_PRINTPROP_TXT_BOTTOM, "PtLabelPropPrintBottom"},
    {Pt_PRINTPROP_TXT_LEFT, "PtLabelPropPrintLeft"},
    {Pt_PRINTPROP_TXT_RIGHT, "PtLabelPropPrintRight"},
    {Pt_PRINTPROP_TXT_UNITS, "PtLabelPropPrintUnits"},
    {Pt_PRINTPROP_TXT_INCHES, "PtLabelPropPrintInches"},
    {Pt_PRINTPROP_TXT_MILLIMETERS, "PtLabelPropPrintMillimeters"},
    {Pt_PRINTPROP_TXT_SAVE_PERSONAL_DEFAULTS, "PtLabelPropPrintSavePersonalDefaults"},
    {Pt_PRINTPROP_TXT_LOAD_PERSONAL_DEFAULTS, "PtLabelPropPrintLoadPersonalDefaults"},
    {Pt_PRINTPROP_TXT_LOAD_FACTORY_SETTINGS, "PtLabelPropPrintLoadFactorySettings"},
    {Pt_PRINTPROP_TXT_DEFAULT_PRINTER, "PtLabelPropPrintDefaultPrinter"},
    {Pt_PRINTPROP_TXT_CURRENT_PRINTER, "PtLabelPropPrintCurrentPrinter"},
    {Pt_PRINTPROP_TXT_FONTMAP, "PtLabelPropPrintFontmap"},
    {Pt_PRINTPROP_TXT_REVERSED_ORDER, "PtLabelPropPrintReversedOrder"},
    {Pt_PRINTPROP_TXT_DOUBLE_SIDED, "PtLabelPropPrintDoubleSided"},
    {Pt_PRINTPROP_TXT_COLLATED, "PtLabelPropPrintCollated"},
    // The properties page's order entry says what the selection page says.
    {Pt_PRINTPROP_TXT_PRINT_ORDER, "PtLabelPrint_PrintOrder"},
};

}  // namespace

// Returns 0 with all texts filled in, or -1 for a null lookup or an empty text. The args point
// into `store`, so `texts` must stay alive and its strings unchanged while the dialog uses them; a
// copy's args would still point to the strings of the original.
int getInfoParameters(PrintDialogTexts& texts, std::string (*lookup)(const char* label)) {
  // Clears what an earlier call left, so args does not grow with repeated calls.
  texts = PrintDialogTexts{};
  if (!lookup) return -1;
  texts.title = lookup("PtLabelPrint_WinTitle");
  if (texts.title.empty()) return -1;
  texts.store.reserve(std::size(kEntries));
  for (const Entry& e : kEntries) {
    texts.store.push_back(lookup(e.label));
    // On failure, the title and the texts found so far stay in `texts`, but args has not been
    // filled; callers must go by the return value.
    if (texts.store.back().empty()) return -1;
  }
  // A separate pass, once `store` has stopped growing: a vector that reallocates moves its
  // strings, and a short string keeps its characters inside the object, so pointers taken earlier
  // could dangle.
  for (size_t i = 0; i < std::size(kEntries); ++i) texts.args.push_back({kEntries[i].id, texts.store[i].c_str()});
  return 0;
}
