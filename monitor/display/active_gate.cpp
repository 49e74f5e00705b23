/*
 * Keeps one gate active and makes the panes, the M-mode depth controls and the registered
 * followers show it. A click enters through selectActiveSpectre and the focus key through
 * changeActiveSpectre, which asks nextFocus for the next stop. Both set num_spectre_actif before
 * anything is painted or any follower is called, since followers read that global instead of
 * receiving a gate. mode_focus records whether the key is resting on a gate or on its depth
 * control, and decides the next step together with the gate.
 */
#include "monitor/state/draw_state.h"
#include "monitor/display/active_gate.h"

#include <cassert>

#include "common/records/gate_records.h"
#include "monitor/state/modem_widgets.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/state/monitoring_state.h"

int mode_focus = 0;

namespace {

constexpr long kBlockedGhost = Pt_BLOCKED | Pt_GHOST;
constexpr long kHiddenFlag = 1024;

constexpr int kMaxFollowers = 4;
// Plain function pointers in registration order, which is also the order they are called in; a
// lambda can be registered only if it captures nothing.
ActiveGateFollower followers[kMaxFollowers] = {};
int nb_followers = 0;

void tellFollowers() {
  for (int i = 0; i < nb_followers; ++i) followers[i]();
}

bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }
bool modeMShown() { return CurrentParamSpectre.modeM == 1; }

void setFill(PtWidget_t* w, long colour) {
  if (w) PtSetResource(w, Pt_ARG_FILL_COLOR, colour, 0);
}

// The depths being adjusted must read on the scale's fill, highlighted or not.
void setScaleInk(int unit, long colour) {
  for (int k = 0; k < 9; ++k)
    if (PtWidget_t* w = ptLabelDepthM[k][unit]) PtSetResource(w, Pt_ARG_COLOR, colour, 0);
  for (PtWidget_t* w : {ptGridDepthM[unit], ptLineDepthModeM[unit]})
    if (w) PtSetResource(w, Pt_ARG_COLOR, colour, 0);
}

void enableButton(const char* name, bool on) {
  // The last argument is the mask: only the blocked and ghost bits change, and the widget's other
  // flags are kept.
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_FLAGS, on ? 0L : kBlockedGhost, kBlockedGhost);
}

void fillPanes(int active) {
  for (int g = 0; g < 4; ++g)
    if (inUse(g)) setFill(paneSpectre[g], g == active ? kActivePaneColour : kPaneColour);
}

int nextInUse(int a) {
  // The fourth step comes back to the starting gate, so a lone gate finds itself. With gates 0 and
  // 2 in use, a search from 2 skips 3 and gives 0.
  for (int k = 1; k <= 4; ++k) {
    const int g = (a + k) % 4;
    if (inUse(g)) return g;
  }
  return a;
}

void activate(int g) {
  num_spectre_actif = g;
  fillPanes(g);
  if (modeMShown()) showActiveCursorModeM(g);
  showModeLigneBaseHS();
  tellFollowers();
  // Removes the highlight left on the previous gate's depth scale; changeActiveSpectre puts one
  // back afterwards if the focus is on a depth control.
  if (modeMShown()) showActivePaneModeM(-1);
}

}  // namespace

void addActiveGateFollower(ActiveGateFollower follower) {
  for (int i = 0; i < nb_followers; ++i)
    if (followers[i] == follower) return;
  assert(nb_followers < kMaxFollowers);
  followers[nb_followers++] = follower;
}

FocusStep nextFocus(int a, int focus, bool modeM) {
  // Leaving a depth control always clears the focus, so the key moves on to a gate and cannot stop
  // at two depth controls in a row.
  if (focus == 1) return {nextInUse(a), 0};
  const DoppGate* r = pCurrentDopp[a];
  if (r->gateNumber != 1) return modeM ? FocusStep{a, 1} : FocusStep{nextInUse(a), 0};
  // The first gate of a linked pair goes straight to the next slot, where its partner is expected.
  // The depth control is then reached from the second gate, so a pair at 0 and 1 runs g1, M1, g0.
  if (getCanalLinked(a) != -1) return {a + 1, 0};
  return modeM ? FocusStep{a, 1} : FocusStep{nextInUse(a), 0};
}

int selectActiveSpectre(PtWidget_t* widget, void*, PtCallbackInfo_t* cbinfo) {
  if (!cbinfo || !cbinfo->event || cbinfo->event->type != Ph_EV_BUT_PRESS) return Pt_CONTINUE;
  const auto* ptr = static_cast<const PhPointerEvent_t*>(PhGetData(cbinfo->event));
  if (!(ptr->buttons & Ph_BUTTON_SELECT)) return Pt_CONTINUE;
  for (int g = 0; g < 4; ++g) {
    // A press may arrive from the pane or from the raw widget belonging to it, and both select the
    // same gate.
    if (!inUse(g) || (widget != paneSpectre[g] && widget != ptRawSpectre[g])) continue;
    if (g != num_spectre_actif) {
      num_spectre_actif = g;
      showActiveSpectre(g);
    }
    break;
  }
  return Pt_CONTINUE;
}

void showActiveSpectre(int g) {
  fillPanes(g);
  if (modeMShown()) showActiveCursorModeM(g);
  showModeLigneBaseHS();
  tellFollowers();
}

void showActiveGate() { showActiveSpectre(num_spectre_actif); }

void changeActiveSpectre() {
  const int a = num_spectre_actif;
  const FocusStep step = nextFocus(a, mode_focus, modeMShown());
  mode_focus = step.focus;
  // Moving from a gate to its own depth control keeps the gate, so the panes are not repainted and
  // the followers are not told.
  if (step.gate != a) activate(step.gate);
  if (mode_focus == 1) showActivePaneModeM(getCurrentKavirex(num_spectre_actif));
  affFiltre();
}

void showActiveCursorModeM(int g) {
  if (!modeMShown()) return;
  // All the gates in use are put back to plain with their rectangle hidden before gate g is
  // marked, so no earlier mark has to be remembered.
  for (int k = 0; k < 4; ++k) {
    if (!inUse(k)) continue;
    setFill(ptSliderDepthM[k], kPaneColour);
    setFill(ptRectDepthM[k], kPaneColour);
    if (ptRectDepthM[k]) PtSetResource(ptRectDepthM[k], Pt_ARG_FLAGS, kHiddenFlag, kHiddenFlag);
  }
  setFill(ptSliderDepthM[g], kActivePaneColour);
  setFill(ptRectDepthM[g], kActivePaneColour);
  if (ptRectDepthM[g]) PtSetResource(ptRectDepthM[g], Pt_ARG_FLAGS, 0L, kHiddenFlag);
  if (ptSliderDepthM[g]) PtContainerGiveFocus(ptSliderDepthM[g], nullptr);
  const int linked = getCanalLinked(g);
  // Puts the linked gate's slider behind, so that it does not cover the active one.
  if (linked >= 0 && ptSliderDepthM[linked]) PtWidgetToBack(ptSliderDepthM[linked]);
}

void showActivePaneModeM(int u) {
  const int units = getNbMaxKavirex(mode_bilateral);
  // The scale arrays are indexed by unit, and this drawing handles two at most whatever number is
  // returned.
  for (int k = 0; k < units && k < 2; ++k) {
    setFill(ptPaneScaleDepthM[k], Pg_TRANSPARENT);
    setScaleInk(k, kModeMScaleInk);
  }
  if (u >= 0 && u < 2) {
    setFill(ptPaneScaleDepthM[u], kActivePaneColour);
    setScaleInk(u, kActiveScaleInk);
  }
}

void showModeLigneBaseHS() {
  // Gate 0's probe decides for both buttons, whichever gate is active; with no record the type is
  // taken as 0.
  const int type = pCurrentDopp[0] ? pCurrentDopp[0]->probeType : 0;
  const bool replay = reviewingArchive();
  const bool live = fftStarted == 1;
  // These are the types whose baseline on_changeBaseLine refuses to move, so that button stays
  // off. Their sign button needs the board stopped and no archive under review, while other types
  // keep it live until flag_monitoring is 1.
  if (type == 11 || type == 15) {
    enableButton("PtButtonSigne", !(live || replay));
    enableButton("PtButtonBaseLign", false);
  } else {
    enableButton("PtButtonSigne", !(replay || (live && flag_monitoring == 1)));
    enableButton("PtButtonBaseLign", true);
  }
  showModeHS();
}
