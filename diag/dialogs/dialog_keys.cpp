/*
 * Reduces an event to a key press and passes it to the caller's accept, cancel or other function.
 */
#include "diag/dialogs/dialog_keys.h"

#include "devlib/key_symbols.h"
#include "platform/gui/photon.h"

int dialogHotkey(const PtCallbackInfo_t* info, void (*accept)(), void (*cancel)(), int (*other)(uint32_t sym)) {
  const PhEvent_t* ev = info ? info->event : nullptr;
  if (!ev || ev->type != Ph_EV_KEY) return Pt_CONTINUE;
  const PhKeyEvent_t& key = ev->data.key;
  // Releases are ignored, otherwise one keystroke would accept twice.
  if (!PkIsKeyDown(key.key_flags)) return Pt_CONTINUE;
  switch (key.key_sym) {
    case Pk_Return:
    case ' ':
    case kKeyF25: accept(); return Pt_CONSUME;
    case Pk_Escape:
    case kKeyF26: cancel(); return Pt_CONSUME;
    default: return other ? other(key.key_sym) : Pt_CONTINUE;
  }
}
