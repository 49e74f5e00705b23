/*
 * Lets the operator choose which kind of examination to save and runs the save. The set-up labels
 * the three toggles with their saved states, blocks those that do not apply and selects one; keys
 * and buttons then change or confirm that choice. The chosen kind lives in the toggles' Pt_SET
 * bits, not in a variable, until OK reads it back. The leave question shares the saving routine
 * and the kind names.
 */
#include "diag/save/save_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "diag/exam/proto_model.h"
#include "diag/save/save_exam.h"
#include "diag/save/save_names.h"
#include "diag/save/save_windows.h"
#include "diag/state/diag_globals.h"
#include "platform/gui/photon.h"

namespace {

// Function key symbols are consecutive, so F26 lies 25 after F1.
constexpr uint32_t Pk_F26 = Pk_F1 + 25;

struct KindToggle {
  int kind;
  const char* toggle;
  const char* label;
  const char* label_text;
  const char* type;
  const char* type_text;
};
// Labels, selection and set-up all loop over this table; each text is the default passed along
// with its message name.
const KindToggle kToggles[] = {
    {KIND_FULL, "PtToggleButtonExamFull", "PtLabelSaveExamFull", "Full examination", "PtLabelSaveExamFullType",
     "(FDIAG)"},
    {KIND_EXAM, "PtToggleButtonExamPreview", "PtLabelSaveExamPreview", "Preview only",
     "PtLabelSaveExamPreviewType", "(DIAG)"},
    {KIND_SNAPSHOT, "PtToggleButtonExamSnapshot", "PtLabelSaveExamSnapshot", "Snapshot only",
     "PtLabelSaveExamSnapshotType", "(EVENT)"},
};

PtWidget_t* toggleOf(int kind) {
  for (const auto& t : kToggles)
    if (t.kind == kind) return ApWidget(t.toggle);
  return nullptr;
}

bool isSet(int kind) {
  PtWidget_t* w = toggleOf(kind);
  return w && (PtWidgetFlags(w) & Pt_SET);
}

// Sets one toggle and clears the others. The Pt_SET mask limits the change to that bit, so a
// blocked toggle stays blocked.
void select(int kind) {
  for (const auto& t : kToggles)
    if (PtWidget_t* w = ApWidget(t.toggle)) PtSetResource(w, Pt_ARG_FLAGS, t.kind == kind ? Pt_SET : 0, Pt_SET);
}

// Full wins over the others, and preview is the answer when nothing is set, so a valid kind always
// comes back.
int selectedKind() {
  if (isSet(KIND_FULL)) return KIND_FULL;
  if (isSet(KIND_SNAPSHOT) && !isSet(KIND_EXAM)) return KIND_SNAPSHOT;
  return KIND_EXAM;
}

// Kinds in the order Down and Tab walk them; Up walks back.
int nextKind(int kind, int step) {
  static const int order[] = {KIND_FULL, KIND_EXAM, KIND_SNAPSHOT};
  const int n = flag_snapshot == 1 ? 3 : 2;  // no snapshot shown: full and preview only
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (order[i] == kind) at = i;
  // Adding n keeps the index from going negative: Up from full gives (0 - 1 + 3) % 3 = 2, the
  // snapshot, or (0 - 1 + 2) % 2 = 1, the preview, when no snapshot is shown.
  return order[(at + step + n) % n];
}

}  // namespace

std::string kindLabel(int kind) {
  for (const auto& t : kToggles)
    if (t.kind == kind) return msgText(t.label, t.label_text) + " " + msgText(t.type, t.type_text);
  // An unknown kind is named as a preview; the recursion ends there because KIND_EXAM is in the
  // table.
  return kindLabel(KIND_EXAM);
}

std::string kindName(int kind) {
  for (const auto& t : kToggles)
    if (t.kind == kind) return msgText(t.label, t.label_text);
  return kindName(KIND_EXAM);
}

int on_savePresentation(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* dialog = ApCreateModule("Dialog_save_exam", saveParentWindow(), nullptr);
  if (!dialog) return Pt_CONTINUE;
  PtMakeModal(dialog, Ph_CURSOR_INHERIT, 0);
  ApModalWait(dialog, 0);
  return Pt_CONTINUE;
}

int setupDialogSaveExam(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  for (const auto& t : kToggles) {
    std::string text = kindLabel(t.kind);
    const int state = getSavedState(t.kind);
    // A kind never saved gets no mark; " *" means changed since its last save.
    if (state == STATE_SAVED) text += " OK";
    if (state == STATE_MODIFIED) text += " *";
    if (PtWidget_t* w = ApWidget(t.toggle)) PtSetResource(w, Pt_ARG_TEXT_STRING, text.c_str(), 0);
  }
  int kind = readModeSaveExamInFile();
  // The remembered kind comes from a file, so any unexpected value falls back to preview.
  if (kind != KIND_FULL && kind != KIND_SNAPSHOT) kind = KIND_EXAM;
  if (flag_archive == 1) {
    // An examination file without vessel files cannot become a full one.
    setWidgetBlocked(toggleOf(KIND_FULL), true);
    kind = flag_snapshot == 1 ? KIND_SNAPSHOT : KIND_EXAM;
    if (flag_snapshot == 1) setWidgetBlocked(toggleOf(KIND_EXAM), true);
  }
  if (flag_snapshot != 1) {
    if (kind == KIND_SNAPSHOT) kind = KIND_EXAM;
    setWidgetBlocked(toggleOf(KIND_SNAPSHOT), true);
  } else {
    // A shown snapshot overrides the remembered kind, though the other toggles stay available
    // outside an archive.
    kind = KIND_SNAPSHOT;
  }
  select(kind);
  return Pt_CONTINUE;
}

int hotkeyDialogSaveExam(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (!cbinfo || !cbinfo->event) return Pt_CONTINUE;
  const auto* key = static_cast<const PhKeyEvent_t*>(PhGetData(cbinfo->event));
  if (!key || !PkIsKeyDown(key->key_flags)) return Pt_CONTINUE;
  switch (key->key_sym) {
    case Pk_Return:
    case Pk_KP_Enter: exitDialogGetModeSaveExam(ApWidget("PtButtonSaveExamOK")); return Pt_CONSUME;
    case Pk_Escape:
    case Pk_F26: exitDialogGetModeSaveExam(ApWidget("PtButtonCancelSaveExam")); return Pt_CONSUME;
    case Pk_Down:
    case Pk_Tab:
    case Pk_Up:
      // In an archive the set-up leaves a single toggle unblocked, so the keys are consumed
      // without moving the choice.
      if (flag_archive == 1) return Pt_CONSUME;
      select(nextKind(selectedKind(), key->key_sym == Pk_Up ? -1 : 1));
      return Pt_CONSUME;
    default: return Pt_CONTINUE;
  }
}

int on_validSaveExam(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  exitDialogGetModeSaveExam(widget);
  return Pt_CONSUME;
}

// Both the buttons and the hotkeys end here; a button other than OK, or a null one, just closes
// the dialog.
void exitDialogGetModeSaveExam(PtWidget_t* button) {
  PtWidget_t* dialog = ApWidget("Dialog_save_exam");
  if (button && button == ApWidget("PtButtonSaveExamOK")) {
    const int kind = selectedKind();
    // A kind already saved is not written again, but is still remembered below as the last choice.
    if (getSavedState(kind) == STATE_SAVED)
      std::printf("examn déjà sauvé...\n");
    else if (saveExamWithWait(kind) == -1)
      return;  // the write failed: the dialog stays as it is, to save again once the disk allows
    mode_save_exam = kind;
    writeModeSaveExamInFile(kind);
  }
  if (dialog) PtDestroyWidget(dialog);
}

int saveExamWithWait(int kind) {
  PtWidget_t* wait = ApCreateModule("wait_save_exam", saveParentWindow(), nullptr);
  // Sends the waiting window to the screen before saveExam holds up the event loop.
  PtFlush();
  const int result = saveExam(kind);
  // Set only after the save, because saveExam reads this state to decide between a new name and
  // the existing one.
  if (result == 1) setSavedState(kind, STATE_SAVED);
  if (wait) PtDestroyWidget(wait);
  PtFlush();
  return result;
}
