// The pop-up menu of a review pane: play the vessel back, or leave it out
// of the review. The menu hangs under the pane that either choice destroys,
// so the choice runs once the menu has closed.
#include <string>

#include "common/menu/popup_menu.h"
#include "diag/review/review_quit.h"
#include "diag/review/review_remove.h"
#include "diag/review/review_window.h"

namespace {

MenuAction chosen = nullptr;

int choose(PtWidget_t* item, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = item ? PtWidgetName(item) : nullptr;
  chosen = name && std::string(name) == "delSpectrum" ? on_deleteSelectedSpectrum : on_Playback_returnDopp;
  return Pt_CONTINUE;
}

void runChosen() {
  MenuAction action = chosen;
  chosen = nullptr;
  if (action) action(nullptr, nullptr, nullptr);
}

}  // namespace

void popupMenuPreview(PtWidget_t* pane) {
  if (!pane) return;
  chosen = nullptr;
  createMenuPopup(
      pane, [](PtWidget_t* menu) { addMenuItems(menu, "labels_preview_menu", {{"playExam", choose, {}}, {"delSpectrum", choose, {}}}); },
      runChosen);
}
