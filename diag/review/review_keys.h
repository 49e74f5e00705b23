// The review window's keyboard: which key does what, as a pure decision
// over the window's state, then its handler and the Tab and scroll steps;
// the text-focus flag and the pane remarks' length rule.
#pragma once
#include <cstdint>

#include "diag/exam/proto_model.h"
#include "diag/exam/vessel_order.h"
#include "diag/review/review_window.h"
#include "diag/state/review_state.h"
#include "platform/gui/ap_runtime.h"

constexpr int kRemarkMaxBytes = 58;

enum class PreviewKey {
  Pass, Swallow, Print, Quit, Return, Export, Scroll, Playback, PreviousPage, NextPage, NextVessel, Delete
};

struct PreviewKeyState {
  bool focus_text = false;
  bool snapshot = false;
  int page = 1;
  int mode_config_print = 0;
  int page_count = 1;
};

struct PreviewKeyDecision {
  PreviewKey action = PreviewKey::Pass;
  int scroll = 0;  // step of a Scroll
};

// Key event flags and modifiers as Photon gives them.
PreviewKeyDecision hotkeyPreviewDecision(uint32_t sym, uint32_t mods, uint32_t flags, const PreviewKeyState& state);

// The new scroll position, clamped to 0 .. limit.
int scrolledPosition(int position, int step, int limit);
// Next filled slot after s among the panes (slot 0 after 99); s when none.
int nextFilledSlot(Vessel* const* list, int s);
// The remark rule: an insertion is kept when the field's bytes and the
// inserted ones make at most 58.
bool remarkInsertionFits(int bytes_in_field, int bytes_inserted);

int hotkeyPreview(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void scrollContainerPreview(int step);
// Ends the typing of a remark or of the global comment, when one is typed:
// the review window takes the focus back, and its keys act again.
void leaveReviewTextField();
void registerReviewKeyCallbacks();
