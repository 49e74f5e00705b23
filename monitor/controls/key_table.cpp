/*
 * Builds a table of conditions from one key event and the window's state, then returns the first
 * row from firstRow on whose condition holds. Nothing is kept between calls, so the same arguments
 * give the same row. Frozen and live windows share the table, but a frozen one stops before row
 * 34, which lets Up and Down move the cursor when frozen and step the filter when live.
 * isLockedAction is a separate lookup on the action that was found.
 */
#include "monitor/controls/key_table.h"

#include <initializer_list>

#include "devlib/key_symbols.h"
#include "platform/gui/pt_types.h"

namespace {

bool any(uint32_t sym, std::initializer_list<uint32_t> set) {
  for (uint32_t s : set)
    if (s == sym) return true;
  return false;
}

}  // namespace

// firstRow is a row number, not an array index. After a result with passOn set, the search goes on
// with that row + 1; the same number would match the same row again.
KeyRow matchKeyRow(uint32_t sym, uint32_t mods, uint32_t flags, const KeyContext& c, int firstRow) {
  const bool front = (mods & Pk_KM_FrontPanel) != 0;
  // Only row 1 looks at the repeat flag: a held pedal acts once, while held gain or volume keys
  // keep stepping.
  const bool repeat = (flags & Pk_KF_Key_Repeat) != 0;
  const bool frozen = !c.live;
  // Ctrl, with or without Caps Lock, takes End and Home to the recording's ends.
  const bool toRingEdge = mods == Pk_KM_Ctrl || mods == (Pk_KM_Ctrl | Pk_KM_Caps_Lock);
  // A front-only symbol: it counts only with the front-panel modifier.
  auto fr = [&](uint32_t s) { return front && sym == s; };
  struct Row {
    bool match;
    KeyAction action;
  };
  // Every condition is evaluated before the search starts, so each must stay a plain test without
  // side effects. Order decides where symbols overlap: F10 with the front-panel modifier stops at
  // row 13 (NextGate), and without it reaches row 34 (ResolutionUp). Baseline down needs a
  // position of at least 16; at 15, '-' matches no row and comes back as Pass.
  const Row rows[] = {
      /* 1 */ {any(sym, {' ', kKeyF25}) && !repeat, KeyAction::Pedal},
      /* 2 */ {sym == kKeyPrint, KeyAction::PrintPage},
      /* 3 */ {sym == 'p' && mods == Pk_KM_Ctrl, KeyAction::PrintPage},
      /* 4 */ {sym == kKeySave, KeyAction::SaveMonitoring},
      /* 5 */ {sym == 's' && mods == Pk_KM_Ctrl, KeyAction::SaveMonitoring},
      /* 6 */ {sym == Pk_Escape, KeyAction::ExitMonitoring},
      /* 7 */ {any(sym, {'a', 'A'}) && frozen && !c.replay, KeyAction::Audiogram},
      /* 8 */ {any(sym, {Pk_F1, kKeyF26}), KeyAction::SignRedo},
      /* 9 */ {any(sym, {'h', 'H'}), KeyAction::Help},
      /* 10 */ {any(sym, {'w', 'W'}) && frozen, KeyAction::SoundTrack},
      /* 11 */ {any(sym, {kKeySoundOnOff, 'X'}) && c.live, KeyAction::SoundOnOff},
      /* 12 */ {sym == kKeySoundPlus, KeyAction::VolumeUp},
      /* 12 */ {sym == kKeySoundMinus, KeyAction::VolumeDown},
      /* 13 */ {fr(Pk_F10), KeyAction::NextGate},
      /* 14 */ {sym == Pk_Tab, KeyAction::NextGate},
      /* 15 */ {sym == 'Z' && c.modeM, KeyAction::ModeMView},
      /* 16 */ {sym == 'r' && frozen, KeyAction::StartAcquisition},
      /* 17 */ {sym == Pk_Pg_Down && frozen, KeyAction::PageLeft},
      /* 18 */ {sym == Pk_Pg_Up && frozen, KeyAction::PageRight},
      /* 19 */ {sym == Pk_Left && frozen, KeyAction::StepLeft},
      /* 20 */ {sym == Pk_Right && frozen, KeyAction::StepRight},
      /* 21 */ {sym == Pk_End && frozen, toRingEdge ? KeyAction::FullEnd : KeyAction::End},
      /* 22 */ {sym == Pk_Home && frozen, toRingEdge ? KeyAction::FullHome : KeyAction::Home},
      /* 23 */ {sym == Pk_Up && frozen, KeyAction::CursorUp},
      /* 24 */ {sym == Pk_Down && frozen, KeyAction::CursorDown},
      /* 25 */ {sym == Pk_Delete, KeyAction::BuzzerOff},
      /* 26 */ {(any(sym, {'B', Pk_F2, '+'}) || fr(kKeyBaselineUp)) && !c.fixedFilter, KeyAction::BaselineUp},
      /* 27 */ {(sym == '-' || fr(kKeyBaselineDown)) && !c.fixedFilter && c.baseline >= 16, KeyAction::BaselineDown},
      /* 28 */ {fr(kKeyGainPlus) || sym == Pk_F8, KeyAction::GainUp},
      /* 29 */ {fr(kKeyGainMinus) || sym == Pk_F7, KeyAction::GainDown},
      /* 30 */ {sym == Pk_F3, KeyAction::Speed},
      /* 31 */ {sym == Pk_F4 && c.pulsed, KeyAction::ModeMSwitch},
      /* 32 */ {sym == Pk_F5, KeyAction::F5},
      /* 33 */ {sym == Pk_F6, KeyAction::F6},
      // Any other key while frozen goes on (below).
      /* 34 */ {fr(kKeyResolPlus) || sym == Pk_F10, KeyAction::ResolutionUp},
      /* 35 */ {fr(kKeyResolMinus) || sym == Pk_F9, KeyAction::ResolutionDown},
      /* 36 */ {fr(kKeyProbeNext) || sym == 'K', KeyAction::ProbeNext},
      /* 37 */ {fr(kKeyProbePrevious), KeyAction::ProbePrevious},
      /* 38 */ {(sym == Pk_F11 || sym == 'F') && !c.fixedFilter, KeyAction::FilterCycle},
      /* 39 */ {sym == Pk_Up && !c.fixedFilter, KeyAction::FilterUp},
      /* 40 */ {sym == Pk_Down && !c.fixedFilter, KeyAction::FilterDown},
      /* 41 */ {sym == 'M', KeyAction::ModeMDepthUp},
      /* 42 */ {fr(kKeyDepthPlus) || fr(kKeyPedal3) || sym == 'Y',
                c.modeFocus ? KeyAction::ModeMDepthUp : KeyAction::DepthUp},
      /* 43 */ {sym == 'L', KeyAction::ModeMDepthDown},
      /* 44 */ {fr(kKeyDepthMinus) || fr(kKeyPedal4) || sym == 'T',
                c.modeFocus ? KeyAction::ModeMDepthDown : KeyAction::DepthDown},
      /* 45 */ {fr(kKeyGatePlus) || sym == 'I', KeyAction::GateUp},
      /* 46 */ {fr(kKeyGateMinus) || sym == 'U', KeyAction::GateDown},
      /* 47 */ {fr(kKeyPowerPlus) || sym == 'P', KeyAction::PowerUp},
      /* 48 */ {fr(kKeyPowerMinus) || sym == 'O', KeyAction::PowerDown},
  };
  // Row numbers as the table counts them: both volume keys are row 12.
  auto rowNumber = [](int index) { return index < 12 ? index + 1 : index; };
  // A row inserted before row 34 shifts the numbers, so this limit must move with it, and so must
  // rowNumber if the row goes in ahead of the volume pair.
  constexpr int kFirstLiveOnly = 34;
  for (int i = 0; i < int(sizeof rows / sizeof rows[0]); ++i) {
    // Indexes 11 and 12 both give row 12 and index 13 gives row 13, so the last index, 48, is row
    // 48.
    const int row = rowNumber(i);
    if (row < firstRow) continue;
    // Row numbers never go down along the table, so once one is live-only the rest are too and the
    // search can end.
    if (row >= kFirstLiveOnly && frozen) break;
    if (rows[i].match) return KeyRow{row, rows[i].action, rows[i].action == KeyAction::Help ||
                                                              rows[i].action == KeyAction::ModeMView};
  }
  // Row 0 with Pass tells the caller that no control wants the key.
  return KeyRow{};
}

// An action not listed falls to the default and gives false, as cursor moves and printing do. A
// new action that sends board commands has to be added here, or front-keyboard codes arriving
// during its work are kept.
bool isLockedAction(KeyAction a) {
  switch (a) {
    case KeyAction::Pedal:
    case KeyAction::SignRedo:
    case KeyAction::SoundOnOff:
    case KeyAction::VolumeUp:
    case KeyAction::VolumeDown:
    case KeyAction::NextGate:
    case KeyAction::GainUp:
    case KeyAction::GainDown:
    case KeyAction::ResolutionUp:
    case KeyAction::ResolutionDown:
    case KeyAction::ProbeNext:
    case KeyAction::ProbePrevious:
    case KeyAction::FilterCycle:
    case KeyAction::ModeMDepthUp:
    case KeyAction::ModeMDepthDown:
    case KeyAction::DepthUp:
    case KeyAction::DepthDown:
    case KeyAction::GateUp:
    case KeyAction::GateDown:
    case KeyAction::PowerUp:
    case KeyAction::PowerDown:
      return true;
    default:
      return false;
  }
}
