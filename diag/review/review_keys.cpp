/*
 * Turns key presses in the review into actions and looks after the typing of remarks.
 * hotkeyPreview copies the window's globals into a PreviewKeyState, hotkeyPreviewDecision chooses
 * an action from that state alone, and hotkeyPreview then carries it out. The focus callbacks keep
 * mode_focus_text up to date, which decides whether the scroll, page and vessel keys act or are
 * left to the text field. A remark's text passes a length check before it is inserted and is then
 * stored in the vessel shown in that slot.
 */
#include "diag/review/review_keys.h"

#include <algorithm>
#include <cstring>

#include "common/records/name_field.h"
#include "devlib/key_symbols.h"
#include "diag/exam/proto_model.h"
#include "diag/export/export_binding.h"
#include "diag/files/exam_file.h"
#include "diag/pages/review_layout.h"
#include "diag/print/print_jobs.h"
#include "diag/review/recap_page.h"
#include "diag/review/review_quit.h"
#include "diag/review/review_remove.h"
#include "diag/review/review_window.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_types.h"

// The order of the tests is the rule: what comes above a return still works in the state that the
// return rules out.
PreviewKeyDecision hotkeyPreviewDecision(uint32_t sym, uint32_t mods, uint32_t flags, const PreviewKeyState& st) {
  if (!PkIsKeyDown(flags)) return {};
  // A held key acts once, the scroll keys included; its repeats are consumed without effect.
  if (flags & Pk_KF_Key_Repeat) return {PreviewKey::Swallow};
  const bool ctrl = (mods & Pk_KM_Ctrl) != 0;
  if (sym == kKeyPrint || sym == kKeyPedal1 || (ctrl && (sym == 'p' || sym == 'P'))) return {PreviewKey::Print};
  if (sym == Pk_Escape || sym == kKeyPedal2) return {PreviewKey::Quit};
  if (sym == Pk_F1) return {PreviewKey::Return};
  if (sym == Pk_F5) return {PreviewKey::Export};
  // Print, quit, return and export stay active while typing. From here on the keys, such as the
  // arrows and Delete, belong to the field.
  if (st.focus_text) return {};
  switch (sym) {
    // Home and End move by one page pitch rather than to the ends of the frame.
    case Pk_Home: return {PreviewKey::Scroll, -kPreviewPagePitch};
    case Pk_End: return {PreviewKey::Scroll, kPreviewPagePitch};
    case Pk_Pg_Up: return {PreviewKey::Scroll, -217};
    case Pk_Pg_Down: return {PreviewKey::Scroll, 217};
    case Pk_Up: return {PreviewKey::Scroll, -111};
    case Pk_Down: return {PreviewKey::Scroll, 111};
    default: break;
  }
  // A snapshot can be scrolled, but has no pages or vessels to act on.
  if (st.snapshot) return {};
  if (sym == Pk_Return) return {PreviewKey::Playback};
  if (sym == Pk_Left) return st.page > 1 ? PreviewKeyDecision{PreviewKey::PreviousPage} : PreviewKeyDecision{};
  if (sym == Pk_Right) {
    // The recap adds one page after the vessel pages in mode 1 and is the only page in mode 2,
    // where Right therefore does nothing.
    const int max = st.mode_config_print == 2 ? 1 : st.mode_config_print == 1 ? kMaxVesselPages + 1 : kMaxVesselPages;
    return st.page < max ? PreviewKeyDecision{PreviewKey::NextPage} : PreviewKeyDecision{};
  }
  // The last page is the recap in these two modes, so there is no pane to step from or delete. In
  // mode 0 the last page holds vessels and both keys still act.
  if ((st.mode_config_print == 1 || st.mode_config_print == 2) && st.page == st.page_count) return {};
  if (sym == Pk_Tab) return {PreviewKey::NextVessel};
  if (sym == Pk_Delete) return {PreviewKey::Delete};
  return {};
}

// Keeps the position between 0 and limit: from 50 a step of -111 gives 0, and from 250 a step of
// 111 with a limit of 300 gives 300. The limit must not be negative.
int scrolledPosition(int position, int step, int limit) { return std::clamp(position + step, 0, limit); }

// Searches round the slots, starting after s and trying s itself last, so a lone vessel is found
// again. With no slot filled it also returns s, so the caller has to test the entry.
int nextFilledSlot(Vessel* const* list, int s) {
  for (int step = 1; step <= NB_SLOTS_PREVIEW; ++step) {
    const int j = (s + step) % NB_SLOTS_PREVIEW;
    if (list[j]) return j;
  }
  return s;
}

// Lengths are in bytes, not characters: an accented letter in UTF-8 counts for two. Reaching the
// limit exactly still fits.
bool remarkInsertionFits(int bytes_in_field, int bytes_inserted) {
  return bytes_in_field + bytes_inserted <= kRemarkMaxBytes;
}

namespace {

void nextVessel() {
  Exam* exam = reviewedExam();
  if (!exam) return;
  // 0 follows the examination's order; otherwise the next vessel is the one in the next filled
  // slot.
  if (flag_switch_vessel == 0) {
    index_exam_current = getNextValidVesselInProtocol(exam, index_exam_current);
    showCurrentSpectrumPrev(getPosCurrentSpectrumPrev(index_exam_current));
    return;
  }
  const int s = nextFilledSlot(listVinOrder, getPosCurrentSpectrumPrev(index_exam_current));
  if (!listVinOrder[s]) return;
  index_exam_current = listVinOrder[s]->v.position;
  showCurrentSpectrumPrev(s);
}

int on_getFocusPtText(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  mode_focus_text = 1;
  return Pt_CONTINUE;
}

int on_lostFocusPtText(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  mode_focus_text = 0;
  // A remark or comment typed in the review is kept in the live
  // examination's restore copy once its field is left.
  if (flag_preview == 1 && proto_current) saveRestoreProto(proto_current);
  return Pt_CONTINUE;
}

// Checks an insertion before the field takes it, and refuses it by emptying the change.
int on_changeLabelComment(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  auto* change = cbinfo ? static_cast<PtTextCallback_t*>(cbinfo->cbdata) : nullptr;
  // A plain deletion inserts nothing and always passes.
  if (!widget || !change || change->length <= 0 || !change->text) return Pt_CONTINUE;
  const char* current = nullptr;
  PtGetResource(widget, Pt_ARG_TEXT_STRING, &current, 0);
  const int in_field = current ? static_cast<int>(std::strlen(current)) : 0;
  // Selected text is about to be replaced, so it is taken off first. With a limit of 60, a field
  // of 58 bytes with 5 selected accepts 6 more: 58 - 5 + 6 = 59.
  if (!remarkInsertionFits(in_field - (change->end_pos - change->start_pos), change->length)) {
    // The whole insertion is dropped, not cut to the room left.
    change->length = 0;
    change->text[0] = '\0';
  }
  return Pt_CONTINUE;
}

// Return in a remark ends its typing; the text is already stored.
int on_validRemark(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  leaveReviewTextField();
  return Pt_CONSUME;
}

// The remark of the vessel in the pane, at most 60 bytes of the field.
int on_AddRemark(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  for (int s = 0; s < NB_SLOTS_PREVIEW; ++s) {
    // The null test matters because slots without a field could otherwise match a null widget.
    if (!widget || ptTextAjoutP[s] != widget || !listVinOrder[s]) continue;
    const char* text = nullptr;
    PtGetResource(widget, Pt_ARG_TEXT_STRING, &text, 0);
    // A field without text is stored as an empty remark, which clears the old one.
    copyNameField(listVinOrder[s]->v.remark, sizeof listVinOrder[s]->v.remark, text ? text : "");
    setModifiedState();
    break;
  }
  return Pt_CONTINUE;
}

}  // namespace

// Does nothing when no field has the focus, so it can be called on every click.
void leaveReviewTextField() {
  // The window itself takes the focus: the field's lost-focus callback
  // clears mode_focus_text.
  if (mode_focus_text != 1) return;
  if (PtWidget_t* review = ApWidget("presentation")) PtContainerGiveFocus(review, nullptr);
}

void scrollContainerPreview(int step) {
  PtWidget_t* scroll = ApWidget("PtScrollContainerPres");
  if (!scroll) return;
  // With a length of 0 the call hands back a pointer to the widget's own value, which is only read
  // here.
  PhPoint_t* pos = nullptr;
  PtGetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &pos, 0);
  // 0 shows the frame's top; the position grows as the frame goes up.
  const int position = pos ? pos->y : 0;
  const PhPoint_t next{0, static_cast<short>(scrolledPosition(position, step, previewScrollLimit()))};
  PtSetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &next, 0);
}

int hotkeyPreview(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (!cbinfo || !cbinfo->event) return Pt_CONTINUE;
  const auto* k = static_cast<const PhKeyEvent_t*>(PhGetData(cbinfo->event));
  PreviewKeyState st;
  st.focus_text = mode_focus_text == 1;
  st.snapshot = flag_snapshot == 1;
  st.page = current_page_preview;
  st.mode_config_print = mode_config_print;
  st.page_count = nb_page_rapport;
  // key_sym has a meaning only when its flag is set; otherwise the key cap stands in for it.
  const uint32_t sym = (k->key_flags & Pk_KF_Sym_Valid) ? k->key_sym : k->key_cap;
  const PreviewKeyDecision d = hotkeyPreviewDecision(sym, k->key_mods, k->key_flags, st);
  switch (d.action) {
    case PreviewKey::Pass: return Pt_CONTINUE;
    case PreviewKey::Swallow: break;
    case PreviewKey::Print: launchMsgPrintPane(); break;
    case PreviewKey::Quit: quitPreviewDIAG(); break;
    case PreviewKey::Return: returnToExam(); break;
    case PreviewKey::Export: openExportDialog(); break;
    case PreviewKey::Scroll: scrollContainerPreview(d.scroll); break;
    case PreviewKey::Playback: launchPlaybackFromPreview(); break;
    // The decision has already checked the page bounds, so neither this step nor the next one
    // tests them again.
    case PreviewKey::PreviousPage: upgradePagePreview(current_page_preview - 1); break;
    case PreviewKey::NextPage: upgradePagePreview(current_page_preview + 1); break;
    case PreviewKey::NextVessel: nextVessel(); break;
    case PreviewKey::Delete:
      // Unlike the other actions, Delete lets the event go on to further handlers.
      on_deleteSelectedSpectrum(nullptr, nullptr, nullptr);
      return Pt_CONTINUE;
  }
  return Pt_CONSUME;
}

void registerReviewKeyCallbacks() {
  ApRegisterCallback("hotkeyPreview", hotkeyPreview);
  ApRegisterCallback("on_getFocusPtText", on_getFocusPtText);
  ApRegisterCallback("on_lostFocusPtText", on_lostFocusPtText);
  ApRegisterCallback("on_changeLabelComment", on_changeLabelComment);
  ApRegisterCallback("on_AddRemark", on_AddRemark);
  ApRegisterCallback("on_validRemark", on_validRemark);
}
