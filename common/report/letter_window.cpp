/*
 * Runs the report letter window from opening to closing. on_letter creates the module, and
 * init_letter, its setup function, blocks the other windows, loads the text and only then hooks
 * showEndPage to edits. Buttons and hotkeys lead to the same functions, which share
 * flag_letter_saved: edits and font changes set the changed value, a save sets the saved one, and
 * the flag decides whether leaving closes at once or asks first. Steps that differ by program go
 * through the hooks in letterProgram, each skipped when null. Model files pass through
 * chosenModelFile before they are read or written.
 */
#include "common/report/letter_window.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "common/archive/letter_model.h"
#include "common/archive/letter_widget.h"
#include "common/archive/text_height.h"
#include "common/report/message_alert.h"
#include "devlib/key_symbols.h"
#include "platform/files/error_words.h"
#include "platform/files/regular_file.h"

LetterProgram letterProgram;
// With the default LetterProgram values, 0 is neither saved (2) nor changed (1): the save button
// is active and leaving asks the question until the flag becomes 2.
int flag_letter_saved = 0;

namespace {

constexpr const char* kLetter = "dialog_letter";
constexpr const char* kQuestion = "save_letter";
constexpr const char* kText = "PtMultiTextLetter";

// Windows blocked while the letter is open, released by its quit.
PtBlockedList_t* letter_blocked = nullptr;

// Attributes of one run of the selection, kept to undo a font change.
struct KeptRun {
  // Half-open range of text positions: end is the first position after the run.
  int start, end;
  std::string font;
  PgColor_t text_color, background_color;
};

std::vector<KeptRun> keepAttributes(PtWidget_t* text, int start, int end) {
  std::vector<KeptRun> kept;
  for (int at = start; at < end;) {
    PtMultiTextAttributes_t a{};
    int rs = at, re = end;
    // A run that does not advance past `at` would loop forever; the walk stops there and keeps
    // what it has read so far.
    if (!PtMultiTextGetAttributes(text, at, &a, &rs, &re) || re <= at) break;
    kept.push_back({at, std::min(re, end), a.font ? a.font : "", a.text_color, a.background_color});
    at = std::min(re, end);
  }
  return kept;
}

void restoreAttributes(PtWidget_t* text, const std::vector<KeptRun>& kept) {
  for (const KeptRun& r : kept) {
    PtMultiTextAttributes_t a{};
    a.font = const_cast<char*>(r.font.c_str());
    a.text_color = r.text_color;
    a.background_color = r.background_color;
    // A run kept without a font name gets only its other attributes back, since an empty name is
    // no font to set.
    PtMultiTextModifyAttributes(text, r.start, r.end, &a, r.font.empty() ? Pt_MT_ALL & ~Pt_MT_FONT : Pt_MT_ALL);
  }
}

// beforeClose runs first, while the letter's widgets still exist for the hook to read. The list is
// set to null once released, so a later opening does not release it a second time.
void closeLetter() {
  if (letterProgram.beforeClose) letterProgram.beforeClose();
  if (PtWidget_t* q = ApWidget(kQuestion)) PtDestroyWidget(q);
  if (PtWidget_t* d = ApWidget(kLetter)) PtDestroyWidget(d);
  if (letter_blocked) {
    PtUnblockWindows(letter_blocked);
    letter_blocked = nullptr;
  }
  if (PtWidget_t* pres = ApWidget("presentation")) PtWindowFocus(pres);
}

void focusText() {
  if (PtWidget_t* text = ApWidget(kText)) PtContainerGiveFocus(text, nullptr);
}

// The model selector: 0 with a file chosen into `path`, 1 nothing chosen,
// -1 when the selector could not be shown (the letter stays open).
int myPtFileSelLetter(bool load, std::string& path) {
  PtFileSelectionInfo_t info{};
  const std::string title = messageText("PtLabelLoadLetter_title");
  const std::string action = messageText(load ? "PtLabelLoadLetter" : "PtLabelSaveLetter");
  const std::string cancel = messageText("PtLabelCancel");
  if (PtFileSelection(ApWidget(kLetter), nullptr, title.c_str(), LETTER_MODEL_DIR, "*", action.c_str(), cancel.c_str(),
                      "300n50k50d", &info, 0) != 0) {
    std::fprintf(stderr, "\nPtFileSelection failed.\n");
    return -1;
  }
  // Cancelling and confirming an empty path both count as nothing chosen.
  if (info.ret != Pt_FSDIALOG_BTN1 || info.path[0] == 0) return 1;
  path = info.path;
  return 0;
}

// Turns a plain int function into a widget callback. The result is dropped, and the focus goes
// back to the text so that typing can go on after a button press.
template <int (*fn)()>
int callback(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  fn();
  focusText();
  return Pt_CONSUME;
}
// Kept apart from callback<>, because after leaving, the letter may be gone or the question may be
// waiting, and the text must not take the focus.
int exitLetterCb(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  activateButtonExitLetter();
  return Pt_CONSUME;
}
int printLetter() { return letterProgram.print ? letterProgram.print() : -1; }

int saveLetterCb(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  activateButtonSaveLetter();
  focusText();
  return Pt_CONSUME;
}

}  // namespace

void showLetterSaveState() {
  PtWidget_t* ok = ApWidget("PtButtonOkLetter");
  if (!ok) return;
  const long off = Pt_GHOST | Pt_BLOCKED;
  // The last argument is the mask: just the ghost and blocked bits change, both set when the
  // letter is saved and both cleared otherwise.
  PtSetResource(ok, Pt_ARG_FLAGS, flag_letter_saved == letterProgram.saved ? off : 0L, off);
}

void activateButtonSaveLetter() {
  saveLetter(ApWidget(kText));
  if (letterProgram.afterSave) letterProgram.afterSave();
  // Set after the hook, so whatever afterSave does to the flag, the letter ends up as saved.
  flag_letter_saved = letterProgram.saved;
  showLetterSaveState();
}

int changeFontLetter() {
  PtWidget_t* text = ApWidget(kText);
  int start = 0, end = 0;
  // An empty selection is refused before the font selector opens.
  if (!text || PtTextGetSelection(text, &start, &end) <= 0 || end <= start) return -1;
  // Taken before the change, as the old runs cannot be read back from the widget once the new font
  // is applied.
  const std::vector<KeptRun> kept = keepAttributes(text, start, end);
  const PhPoint_t at{200, 250};
  const char* font = PtFontSelection(ApWidget(kLetter), &at, "Select a font", "times12", -1, 0, "Brix Medical");
  if (font) {
    PtMultiTextAttributes_t a{};
    std::string chosen = font;
    a.font = chosen.data();
    // The mask names what is applied: without a fontColor hook the colour bit stays out, and each
    // run keeps its own text colour.
    long what = Pt_MT_FONT;
    if (letterProgram.fontColor) {
      a.text_color = letterProgram.fontColor();
      what |= Pt_MT_TEXT_COLOR;
    }
    PtMultiTextModifyAttributes(text, start, end, &a, what);
    // The height is known only after the font is applied, so the change is tried first and undone
    // from `kept` when the text no longer fits the page.
    if (calculateTextHeight(text) != 0) {
      messageAlert(ApWidget(kLetter), "PtLabelMsg4_title", "PtLabelDiscardFontChanges", "PtButtonOK", Pt_MODAL);
      restoreAttributes(text, kept);
    }
    flag_letter_saved = letterProgram.changed;
    showLetterSaveState();
  }
  // The cursor is drawn again over the new fonts.
  PtDamageWidget(text);
  return 0;
}

void activateButtonExitLetter() {
  if (flag_letter_saved == letterProgram.saved) {
    closeLetter();
    return;
  }
  // A question already on screen is not created twice. The letter stays open beneath it until
  // on_msgSaveLetterOK gets the answer.
  if (!ApWidget(kQuestion) && !ApCreateModule(kQuestion, ApWidget(kLetter), nullptr))
    std::printf("error opening %s\n", kQuestion);
}

// Serves all buttons of the question and tells them apart by widget name. Anything other than Yes
// or No, a missing name included, counts as staying: only the question closes and the focus
// returns to the text.
int on_msgSaveLetterOK(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = widget ? ApName(widget) : nullptr;
  const std::string pressed = name ? name : "";
  if (pressed == "PtButtonSaveLetterYes") {
    activateButtonSaveLetter();
    closeLetter();
  } else if (pressed == "PtButtonSaveLetterNo") {
    closeLetter();
  } else {
    if (PtWidget_t* q = ApWidget(kQuestion)) PtDestroyWidget(q);
    if (PtWidget_t* d = ApWidget(kLetter)) PtWindowFocus(d);
    focusText();
  }
  return Pt_CONSUME;
}

void launchMsgEndPage() {
  messageAlert(ApWidget(kLetter), "PtLabelMsg4_title", "PtLabelEndPage", "PtButtonOK", Pt_MODAL);
}

int showEndPage(PtWidget_t* widget, void*, PtCallbackInfo_t* cbinfo) {
  if (letterProgram.editLine) std::puts(letterProgram.editLine);
  // Just the step from saved to changed is taken here, so the button is not set again at each
  // keystroke and any other flag value is left alone.
  if (flag_letter_saved == letterProgram.saved) {
    flag_letter_saved = letterProgram.changed;
    showLetterSaveState();
  }
  if (!widget || !cbinfo || !cbinfo->cbdata) return Pt_CONTINUE;
  auto* change = static_cast<PtTextCallback_t*>(cbinfo->cbdata);
  std::printf("current pos:%d %d\n", change->start_pos, change->end_pos);
  std::printf("calculateTextHeight...\n");
  // The returned value only goes to the console; the decision below rests on text_height, read
  // after this measuring call.
  const int fits = calculateTextHeight(widget);
  int height = text_height;
  // The callback runs before the change is made, so a typed line feed is not yet in the measured
  // height and one line is added for it. The corners are inclusive, hence the + 1: ul.y 0 and lr.y
  // 13 give 14.
  if (change->text && change->length > 0 && change->text[0] == '\n') {
    PtMultiTextLine_t line{};
    if (PtMultiTextInfo(widget, Pt_MT_QUERY_LINE, 0, 1, &line) == 0)
      height += line.extent.lr.y - line.extent.ul.y + 1;
  }
  std::printf("height = %d\n", height);
  std::printf("ret= %d\n", fits);
  // Reaching the page height exactly already counts as past the end.
  if (height >= LETTER_PAGE_HEIGHT) {
    launchMsgEndPage();
    // A zero length refuses the pending text; the return value stays Pt_CONTINUE either way. The
    // window is then raised and focused again, as the alert had taken over.
    change->length = 0;
    if (PtWidget_t* window = PtFindDisjoint(widget)) PtWindowToFront(window);
    PtContainerGiveFocus(widget, nullptr);
  }
  return Pt_CONTINUE;
}

namespace {

// The model file of a path chosen in the selector: a plain name directly in
// the models folder, or "" after telling the operator (a typed "../x" or a
// sub-folder would reach files that are no letter model).
std::string chosenModelFile(const std::string& chosen) {
  const std::string folder = std::string(LETTER_MODEL_DIR) + "/";
  // Removes the folder prefix: "/home/letter/visit" gives "visit". A path outside the folder
  // becomes an empty name instead of being cut to its last part, which could pick a different file
  // of the same name.
  const std::string name = chosen.rfind(folder, 0) == 0 ? chosen.substr(folder.size()) : std::string();
  const std::string path = modelLetterPath(name);
  if (path.empty()) {
    std::printf("letter model %s refused: not a plain name in %s\n", chosen.c_str(), LETTER_MODEL_DIR);
    messageAlert(ApWidget(kLetter), "PtLabelMsg4_title", "PtLabelBadModelName", "PtButtonOK", Pt_MODAL);
  }
  return path;
}

// Tells on the console and in an alert that the model `chosen` was not
// loaded: the label's text, then the model's name and `why`.
void refuseModel(const std::string& chosen, const char* label, const std::string& why) {
  std::printf("letter model %s refused: %s\n", chosen.c_str(), why.c_str());
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the
  // name.
  const std::string name = chosen.substr(chosen.find_last_of('/') + 1);
  messageAlert(ApWidget(kLetter), "PtLabelMsg4_title", label, "PtButtonOK", Pt_MODAL, "\"" + name + "\": " + why + ".");
}

// A model that could not be opened (besides one past its bound).
constexpr int MODEL_UNREADABLE = -3;

}  // namespace

int launchDialogLoadLetter() {
  std::string chosen;
  const int result = myPtFileSelLetter(true, chosen);
  if (result != 0) return result;
  const std::string path = chosenModelFile(chosen);
  if (path.empty()) return 0;
  FILE* f = platform::fopenRegularFile(path, kMaxLetterModelFile);
  // errno is kept at once, before later calls can overwrite it. EFBIG is reported like a file that
  // loadModelLetter finds too large, so both cases give the same message.
  const int openError = f ? 0 : errno;
  const int refused = f ? loadModelLetter(f, ApWidget(kText)) : openError == EFBIG ? MODEL_TOO_LARGE : MODEL_UNREADABLE;
  if (f) std::fclose(f);
  // A refused model leaves the text as it was, and is named with its
  // reason: a chosen model that loads nothing without a word looks like a
  // key that does not work.
  if (refused == MODEL_TOO_LARGE)
    refuseModel(chosen, "PtLabelModelTooLarge", "more than " + std::to_string(kMaxLetterModelFile) + " bytes");
  else if (refused == MODEL_DAMAGED)
    refuseModel(chosen, "PtLabelModelDamaged", "damaged");
  else if (refused == MODEL_UNREADABLE)
    refuseModel(chosen, "PtLabelModelUnreadable",
                openError == EINVAL ? "not a regular file" : platform::errorInWords(openError));
  return 0;
}

// Leaves flag_letter_saved alone: writing a model is not saving the letter, so leaving may still
// ask. A failed write also returns 0, since the alert has already told the operator.
int launchDialogSaveLetter() {
  std::string chosen;
  const int result = myPtFileSelLetter(false, chosen);
  if (result != 0) return result;
  const std::string path = chosenModelFile(chosen);
  if (path.empty()) return 0;
  // Written whole or not at all: a full disk leaves the earlier model as it was.
  if (saveModelLetterFile(path, ApWidget(kText)) != 0) {
    std::printf("cannot write the letter model %s\n", chosen.c_str());
    messageAlert(ApWidget(kLetter), "PtLabelMsg4_title", "PtLabelErrorSaveModel", "PtButtonOK", Pt_MODAL);
  }
  return 0;
}

int on_letter(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (!ApWidget(kLetter) && !ApCreateModule(kLetter, ApWidget("presentation"), nullptr, init_letter))
    std::printf("error opening %s\n", kLetter);
  return Pt_CONSUME;
}

int init_letter(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (!apinfo) return Pt_CONTINUE;
  if (apinfo->reason == ABR_POST_REALIZE) {
    focusText();
    return Pt_CONTINUE;
  }
  if (apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  // A list still held from an earlier opening is released first; overwriting the pointer would
  // leave those windows blocked with nothing to release them.
  if (letter_blocked) PtUnblockWindows(letter_blocked);
  letter_blocked = PtBlockAllWindows(widget, Ph_CURSOR_INHERIT, Pg_BLACK);
  PtWidget_t* text = ApWidget(kText);
  // The order matters: the text is loaded before showEndPage is attached, so loading does not
  // count as an edit, and atOpen runs before showLetterSaveState, so the button shows the flag as
  // the hook left it.
  loadLetter(text);
  if (letterProgram.atOpen) letterProgram.atOpen();
  // Typing after this point is watched: the page limit and the save state.
  if (text) PtAddCallback(text, Pt_CB_MODIFY_VERIFY, showEndPage, nullptr);
  if (letterProgram.fillHeader) letterProgram.fillHeader();
  showLetterSaveState();
  return Pt_CONTINUE;
}

int hotkeyLetter(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (!cbinfo || !cbinfo->event) return Pt_CONTINUE;
  auto* k = static_cast<PhKeyEvent_t*>(PhGetData(cbinfo->event));
  if (!k || !PkIsKeyDown(k->key_flags)) return Pt_CONTINUE;
  const uint32_t sym = k->key_sym;
  // True for Ctrl alone: with Shift or Alt also held, the comparison fails and the key goes on to
  // the other tests.
  const bool ctrl = (k->key_mods & (Pk_KM_Ctrl | Pk_KM_Shift | Pk_KM_Alt)) == Pk_KM_Ctrl;
  if (sym == kKeyPrint || (ctrl && (sym == 'p' || sym == 'P'))) {
    printLetter();
  } else if (sym == kKeySave || (ctrl && (sym == 's' || sym == 'S'))) {
    activateButtonSaveLetter();
  } else if (sym == Pk_Escape || sym == kKeyPedal2) {
    activateButtonExitLetter();
    // Returns without focusText, since the window may just have closed or the question may now be
    // open.
    return Pt_CONSUME;
  } else if (sym == Pk_F1) {
    changeFontLetter();
  } else if (sym == Pk_F2) {
    launchDialogLoadLetter();
  } else if (sym == Pk_F3) {
    launchDialogSaveLetter();
  } else {
    // Unused keys are passed on, which lets ordinary typing reach the text.
    return Pt_CONTINUE;
  }
  focusText();
  return Pt_CONSUME;
}

// The names are the strings by which the callbacks are looked up, so they must match those used in
// the window modules.
void registerLetterCallbacks() {
  ApRegisterCallback("on_letter", on_letter);
  ApRegisterCallback("init_letter", init_letter);
  ApRegisterCallback("hotkeyLetter", hotkeyLetter);
  ApRegisterCallback("on_msgSaveLetterOK", on_msgSaveLetterOK);
  ApRegisterCallback("on_changeFontLetter", callback<changeFontLetter>);
  ApRegisterCallback("on_loadModelLetter", callback<launchDialogLoadLetter>);
  ApRegisterCallback("on_saveModelLetter", callback<launchDialogSaveLetter>);
  ApRegisterCallback("on_saveLetter", saveLetterCb);
  ApRegisterCallback("on_printLetter", callback<printLetter>);
  ApRegisterCallback("on_quitLetterOK", exitLetterCb);
}
