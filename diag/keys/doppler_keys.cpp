/*
 * Turns one key press into an updated copy of the Doppler settings, board commands sent along the
 * way, and effect bits that tell the caller what else to do. A Decision lives for a single key: it
 * picks a handler from the symbol, the flags and whether the display is frozen, and the handler
 * edits the copy in the outcome. Depth, gate and M-mode depth limit one another, so their handlers
 * check the limits together and finish by working out the resolution again. The returned result
 * says whether the key was consumed or goes on to other handlers.
 */
#include "diag/keys/doppler_keys.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/records/probe_physics.h"
#include "devlib/board_tables.h"
#include "devlib/command_group.h"
#include "devlib/volume_keys.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/board/depth_model.h"
#include "platform/gui/pt_types.h"

// Steps up through 1, 2, 4, 8, 16 and round again, skipping codes whose flag is unset. Codes 4 and
// 8 have no flag and so are always offered: from 8 with neither 16M nor 1M nor 2M the next is 4.
// An unknown code also leads to 4.
int nextProbeCode(int code, const DopplerKeyFlags& f) {
  switch (code) {
    case 1: return f.has2M ? 2 : 4;
    case 2: return 4;
    case 4: return 8;
    case 8: return f.has16M ? 16 : f.has1M ? 1 : f.has2M ? 2 : 4;
    case 16: return f.has1M ? 1 : f.has2M ? 2 : 4;
    default: return 4;
  }
}

// The same ring walked downwards: from 4 with only has16M set, 2 and 1 are skipped and the result
// is 16.
int previousProbeCode(int code, const DopplerKeyFlags& f) {
  switch (code) {
    case 4: return f.has2M ? 2 : f.has1M ? 1 : f.has16M ? 16 : 8;
    case 2: return f.has1M ? 1 : f.has16M ? 16 : 8;
    case 1: return f.has16M ? 16 : 8;
    case 16: return 8;
    case 8: return 4;
    default: return 4;
  }
}

namespace {

// Symbols that act only with the front keyboard's modifier; without it they
// go on to the window's other handlers.
bool frontOnly(uint32_t sym) {
  switch (sym) {
    case kKeyBaselineUp: case kKeyBaselineDown: case kKeyProbeNext: case kKeyProbePrevious:
    case kKeyGainPlus: case kKeyGainMinus: case kKeyResolPlus: case kKeyResolMinus:
    case kKeyDepthPlus: case kKeyDepthMinus: case kKeyPedal3: case kKeyPedal4:
    case kKeyGatePlus: case kKeyGateMinus: case kKeyPowerPlus: case kKeyPowerMinus:
      return true;
    default:
      return false;
  }
}

constexpr int kConsumed = 2;
constexpr int kPassed = 0;

// Works on its own copy of the state but keeps references to the key, flags and send function, so
// those must outlive it. run() moves the outcome out, so an instance serves once.
class Decision {
 public:
  Decision(const DopplerKey& key, const DopplerKeyFlags& flags, const DopplerKeyState& state, const BoardSend& send)
      : key_(key), f_(flags), send_(send) {
    out_.state = state;
  }

  DopplerKeyOutcome run() {
    out_.result = decide();
    return std::move(out_);
  }

 private:
  DopplerKeyState& s() { return out_.state; }
  ParamDop& p() { return out_.state.param; }
  // Reduces modeM to 0 or 1 for the depth model's functions. It does not look at f_.digital,
  // unlike modeMShown().
  int M() const { return out_.state.modeM == 1 ? 1 : 0; }
  int delta() const { return getDeltaEmission(M(), out_.state.param.probefrequency); }
  bool frozen() const { return !f_.live; }
  bool modeMShown() const { return f_.digital && out_.state.modeM == 1; }
  bool depthGated() const { return out_.state.param.pulse == 1; }

  // The front keys stay held off from the first command to the decision's end.
  int send(const BoardCall& call) {
    // Created at the first command, so a key that sends nothing never opens a group. The call is
    // recorded before it is sent, so a failed command is listed in the outcome too.
    if (!group_) group_.emplace();
    out_.commands.push_back(call);
    return send_(call);
  }
  void fx(uint32_t effects) { out_.effects |= effects; }

  int decide() {
    const uint32_t sym = key_.sym;
    // During a replay only the two volume keys act; other symbols are consumed without effect, so
    // they do not reach later handlers.
    if (f_.replay) {
      if (sym == kKeySoundPlus || sym == kKeySoundMinus) volume(sym == kKeySoundPlus ? 1 : -1);
      return kConsumed;
    }
    if (frontOnly(sym) && !(key_.mods & Pk_KM_FrontPanel)) return kPassed;
    switch (sym) {
      case Pk_Tab: return tab();
      case 'Z':
        // Passed on even though it may toggle the zoom, so other handlers still see the key.
        if (modeMShown()) s().zoomModeM ^= 1;
        fx(kFxShowModeM);
        return kPassed;
      case kKeySoundOnOff: case 'X': return soundOnOff();
      case kKeySoundPlus: volume(1); return kConsumed;
      case kKeySoundMinus: volume(-1); return kConsumed;
      case Pk_Pg_Down: return scroll(ScrollKind::Left, 400);
      case Pk_Pg_Up: return scroll(ScrollKind::Right, 400);
      case Pk_Left: return scroll(ScrollKind::Left, 20);
      case Pk_Right: return scroll(ScrollKind::Right, 20);
      case Pk_End: return scroll(ScrollKind::End, 0);
      case Pk_Home: return scroll(ScrollKind::Home, 0);
      // The same two keys move the active cursor on a frozen display and step the filter on a live
      // one.
      case Pk_Up: return frozen() ? cursor(+1) : filterStep(+1);
      case Pk_Down: return frozen() ? cursor(-1) : filterStep(-1);
      case Pk_F3: return speed();
      case Pk_F4: return lowerModule();
      case 'B': case Pk_F2: case '+': case kKeyBaselineUp: return baseline(+1);
      case '-': case kKeyBaselineDown: return baseline(-1);
      default: break;
    }
    // The rest acts on the live acquisition only.
    if (frozen()) return kPassed;
    switch (sym) {
      case kKeyProbeNext: case 'K': return probe(true);
      case kKeyProbePrevious: return probe(false);
      case Pk_F1:
        p().signe = p().signe ? 0 : 1;
        fx(kFxParams);
        return kConsumed;
      case Pk_F11: case 'F': return filterCycle();
      case kKeyGainPlus: case Pk_F8: return gain(+1);
      case kKeyGainMinus: case Pk_F7: return gain(-1);
      // The bounds are tested before resolution() is called, so a key at code 0 or 11 sends no
      // command.
      case kKeyResolPlus: case Pk_F10: return p().resolcode < 11 ? resolution(+1) : kConsumed;
      case kKeyResolMinus: case Pk_F9: return p().resolcode > 0 ? resolution(-1) : kConsumed;
      case 'M': return depthModeM(+1);
      case 'L': return depthModeM(-1);
      // Focus 1 means the M-mode display has the keys, so the depth keys then move its depth
      // instead of the Doppler depth.
      case kKeyDepthPlus: case kKeyPedal3: case 'Y': return s().focus == 1 ? depthModeM(+1) : depth(+1);
      case kKeyDepthMinus: case kKeyPedal4: case 'T': return s().focus == 1 ? depthModeM(-1) : depth(-1);
      case kKeyGatePlus: case 'I': return gate(+1);
      case kKeyGateMinus: case 'U': return gate(-1);
      case 'P':
        // An exact comparison: 'P' with the front panel modifier alone is passed on, while with
        // further modifiers it still raises the power.
        if (key_.mods == Pk_KM_FrontPanel) return kPassed;
        return power(+1);
      case kKeyPowerPlus: return power(+1);
      case kKeyPowerMinus: case 'O': return power(-1);
      default: return kPassed;
    }
  }

  int tab() {
    if (frozen()) {
      s().activeCursorH = s().activeCursorH == 0 ? 1 : 0;
      fx(kFxActiveCursor);
    } else if (modeMShown()) {
      s().focus = s().focus == 0 ? 1 : 0;
      fx(kFxFocus);
    }
    return kConsumed;
  }

  int soundOnOff() {
    const int on = s().soundState ? 0 : 1;
    // The state flips only if the command was answered, so after a failure the next press tries
    // the same change again.
    if (send({BoardOp::Sound, 0, on}) != -1) s().soundState = on;
    fx(kFxSound);
    return kConsumed;
  }

  void volume(int step) {
    // The commands go out even when the value is already at a limit. Raising the volume also
    // switches the sound on; lowering it leaves the sound as it was.
    s().soundValue = std::clamp(s().soundValue + step, 0, kMaxSoundValue);
    send({BoardOp::SoundValue, s().soundValue});
    send({BoardOp::Volume, s().soundValue});
    fx(kFxSaveVolume);
    if (step > 0) {
      if (send({BoardOp::Sound, 0, 1}) != -1) s().soundState = 1;
      fx(kFxSound);
    }
  }

  int scroll(ScrollKind kind, int by) {
    if (!frozen()) return kPassed;
    out_.scroll = kind;
    out_.scrollBy = by;
    fx(kFxScroll | kFxModified);
    return kConsumed;
  }

  int cursor(int direction) {
    if (direction < 0) std::printf("current_instru->flag_cursor = %d\n", p().mode_curseur);
    if (p().mode_curseur == 0) return kConsumed;
    const int k = s().activeCursorH == 1 ? 1 : 0;
    // A held key moves two positions at a time. The position stays within 0 to 128: from 127 a
    // repeated step up stops at 128.
    const int step = key_.repeat ? 2 : 1;
    const int position = direction > 0 ? std::min(p().pos_curseur[k] + step, 128) : std::max(p().pos_curseur[k] - step, 0);
    p().pos_curseur[k] = static_cast<uint16_t>(position);
    fx(kFxCursorMoved | kFxModified);
    return kConsumed;
  }

  int speed() {
    p().speed = static_cast<uint8_t>(nextSpeedCode(p().speed));
    // Kept at 1 or more whatever factor the speed code yields.
    s().speedDopp = std::max(1, speedFactorOf(p().speed));
    fx(kFxSpeed | kFxModified);
    return kConsumed;
  }

  int lowerModule() {
    if (!f_.digital) return kConsumed;
    if (!depthGated()) return kPassed;
    out_.module = s().modeM == 0 ? 1 : 0;
    s().modeM = out_.module;
    // Leaving M-mode must return the focus to 0, or the depth keys would still be routed to
    // depthModeM(), which does nothing while modeM is 0.
    if (out_.module == 0) s().focus = 0;
    fx(kFxSwitchModule | kFxParamsAll | kFxModified);
    return kConsumed;
  }

  int baseline(int direction) {
    // The shift and both cursors are computed first and stored together only if the board
    // answered, so the cursors never move without the baseline.
    const int cursors[2] = {p().pos_curseur[0], p().pos_curseur[1]};
    BaselineStep step{};
    if (direction > 0) {
      step = baselineShiftUp(p().decalage, cursors);
    } else {
      if (p().decalage == 0) return kConsumed;
      step = baselineShiftDown(p().decalage, cursors);
    }
    if (send({BoardOp::AxeFFT, 0, step.shift}) != -1) {
      p().decalage = static_cast<uint8_t>(step.shift);
      for (int k = 0; k < 2; ++k) p().pos_curseur[k] = static_cast<uint16_t>(step.cursor[k]);
      s().currentDecalage = step.shift;
    }
    std::printf("decalage = %d\n", p().decalage);
    fx(kFxBaseline | kFxModified);
    return kConsumed;
  }

  int probe(bool next) {
    if (f_.externalInput) return kConsumed;
    // The sound is cut before the change is requested. The new code is only returned in the
    // outcome: the probe frequency in the settings stays as it was, and the caller acts on
    // kFxProbe.
    send({BoardOp::Sound, 0, 0});
    out_.probe = next ? nextProbeCode(p().probefrequency, f_) : previousProbeCode(p().probefrequency, f_);
    fx(kFxProbe);
    return kConsumed;
  }

  int filterCycle() {
    // Wraps from 3 to 0, where filterStep() stops at the ends.
    const int filter = p().filtre >= 3 ? 0 : p().filtre + 1;
    const int answer = send({BoardOp::Filtre, 0, filter});
    // A command without answer gives -1, a refused one 0xFF.
    if (answer != -1 && (answer & 0xFF) != 0xFF) {
      p().filtre = static_cast<uint8_t>(filter);
      fx(kFxFilter);
    }
    return kConsumed;
  }

  int filterStep(int step) {
    const int filter = std::clamp(p().filtre + step, 0, 3);
    send({BoardOp::Filtre, 0, filter});
    p().filtre = static_cast<uint8_t>(filter);
    fx(kFxFilter);
    return kConsumed;
  }

  int gain(int step) {
    if (s().focus == 1 && modeMShown()) {
      // The M-mode gain runs from 0 to 30, the Doppler gain below from 0 to 32. Neither sends a
      // command; the effect bits ask for the matching gain table.
      if ((step > 0 && s().gainModeM <= 29) || (step < 0 && s().gainModeM >= 1)) s().gainModeM += step;
      p().spectre.modeMGain[0] = static_cast<uint8_t>(s().gainModeM);
      fx(kFxModeMGainTable);
      return kConsumed;
    }
    p().gain = static_cast<uint8_t>(std::clamp(p().gain + step, 0, 32));
    s().gainValue = p().gain;
    fx(kFxGainTable | kFxParams);
    return kConsumed;
  }

  // The resolution the gate now allows, sent.
  void resolveResolution(int wanted) {
    // Read before the request overwrites it, because sendResolution needs both the old and the new
    // code. A negative request is raised to 0, since -1 stored in a byte would become 255.
    const int previous = p().resolcode;
    p().resolcode = static_cast<uint8_t>(std::max(wanted, 0));
    getNewResolHS(&p(), M(), s().depthModeM);
    sendResolution(p(), previous, p().resolcode, p().mode_hs, [this](const BoardCall& c) { return send(c); });
  }

  int resolution(int step) {
    resolveResolution(p().resolcode + step);
    fx(kFxResolution);
    return kConsumed;
  }

  void sendDepthModeM() { send({BoardOp::DepthModeM, 0, s().depthModeM}); }
  void sendRelative() {
    send({BoardOp::DepthRelative, 0, getDepthRelative(1, s().depthModeM, p().depth, p().gate, delta())});
  }
  // Depth, gate and M-mode depth changes end alike.
  int settle() {
    resolveResolution(p().resolcode);
    fx(kFxParams);
    return kConsumed;
  }

  // Without the digital board the depth is simply held within the probe's range. With it, the
  // M-mode depth restricts the Doppler depth: a step within the limit moves the depth by one, and
  // a step beyond it is possible only if the M-mode depth can move too.
  int depth(int step) {
    if (!depthGated()) return kConsumed;
    const int probe = p().probefrequency;
    const int minP = getDepthMinProbe(probe), maxP = getDepthMaxProbe(probe);
    int d = p().depth;
    if (!f_.digital) {
      d = std::clamp(d + step, minP, maxP);
      p().depth = static_cast<uint8_t>(d);
      send({BoardOp::Depth, 0, d});
      return settle();
    }
    const int w = p().gate, Md = s().depthModeM, D = delta();
    const bool off = M() == 0;
    const auto moveModeM = [&](int times) {
      for (int i = 0; i < times; ++i) {
        // One command goes out per unit moved, so a move of two sends two successive depths.
        s().depthModeM += step;
        sendDepthModeM();
      }
    };
    if (step > 0) {
      if (d < getLimitDepthMax(M(), Md, w, D, probe)) {
        ++d;
        if (off) moveModeM(1);
      } else if (Md < maxP - kWindowModeM) {
        ++d;
        // With M-mode off the M-mode depth follows the Doppler depth, and at the limit it moves by
        // two: depth 50 with M-mode depth 40 becomes 51 and 42. With M-mode on it moves by one,
        // only to make room.
        moveModeM(off ? 2 : 1);
      }
    } else {
      if (d > getLimitDepthMin(M(), Md, w, D, probe)) {
        --d;
        if (off) moveModeM(1);
      } else if (Md > minP) {
        --d;
        moveModeM(off ? 2 : 1);
      }
    }
    p().depth = static_cast<uint8_t>(d);
    if (!off) sendRelative();
    return settle();
  }

  int depthModeM(int step) {
    if (s().modeM == 0) return kConsumed;
    const int probe = p().probefrequency, d = p().depth, w = p().gate, D = delta();
    // At the limit no depth command is sent, but settle() still runs and works out the resolution
    // again.
    if (step > 0 && s().depthModeM < getLimitDepthMModeMax(M(), d, w, D, probe)) {
      ++s().depthModeM;
      sendDepthModeM();
      if (M() == 1) sendRelative();
    } else if (step < 0 && s().depthModeM > getLimitDepthMModeMin(M(), d, w, D, probe)) {
      --s().depthModeM;
      sendDepthModeM();
      if (M() == 1) sendRelative();
    }
    return settle();
  }

  // Without the digital board the gate is held within 2 to 31. With it, widening may also shift
  // the depth and stops at 30, and narrowing stops at 2.
  int gate(int step) {
    if (!depthGated()) return kConsumed;
    int w = p().gate, d = p().depth;
    if (!f_.digital) {
      w = std::clamp(w + step, 2, 31);
      p().gate = static_cast<uint8_t>(w);
      send({BoardOp::Window, 0, w});
      return settle();
    }
    const int Md = s().depthModeM, D = delta(), probe = p().probefrequency;
    if (step > 0) {
      const int r = checkValidGate(M(), w + 1, d, Md, D);
      // The codes -2 and -3 mean the wider gate fits only if the depth moves by one, up or down.
      // At gate 10 and depth 50, -2 gives gate 11 and depth 51 if 50 is below the limit for gate
      // 11; otherwise both stay.
      if (r == -2) {
        if (d < getLimitDepthMax(M(), Md, w + 1, D, probe)) ++w, ++d;
      } else if (r == -3) {
        if (d > getLimitDepthMin(M(), Md, w + 1, D, probe)) ++w, --d;
      } else if (r >= 0 && w <= 29) {
        ++w;
      }
    } else {
      if (w < 3) return kConsumed;
      --w;
    }
    p().gate = static_cast<uint8_t>(w);
    p().depth = static_cast<uint8_t>(d);
    send({BoardOp::Window, 0, w});
    if (M() == 0) {
      // With M-mode off its depth is derived again from the new gate and depth; with M-mode on it
      // stays put and the relative depth is sent instead.
      s().depthModeM = getDepthModeM(0, d, w, D, probe);
      sendDepthModeM();
    } else {
      const int relative = getDepthRelative(1, Md, d, w, D);
      send({BoardOp::DepthRelative, 0, relative});
      std::printf("depth_rel = %d\n", relative);
    }
    return settle();
  }

  // Boost acts as one more step above code 7. Going up from 6 gives 7, then 7 with boost; going
  // down first drops boost and keeps 7, then gives 6. The command is sent even when nothing
  // changed.
  int power(int step) {
    if (!depthGated()) return kConsumed;
    int code = p().powerconsigne;
    if (step > 0) {
      if (code < 7) {
        ++code;
      } else if (s().modeBoost == 0) {
        s().modeBoost = 1;
        s().cmptModeBoost = 0;
        std::printf("!!!!!Mode BOOST actif !!!!!\n");
      }
    } else if (s().modeBoost == 1) {
      s().modeBoost = 0;
      s().cmptModeBoost = 0;
      std::printf("----- POWER_MOINS: Mode BOOST desactive -----\n");
    } else if (code > 0) {
      --code;
    }
    p().powerconsigne = static_cast<uint8_t>(code);
    send({BoardOp::PowerFFT, 0, code, p().probefrequency, s().modeBoost});
    fx(kFxParams);
    return kConsumed;
  }

  const DopplerKey& key_;
  const DopplerKeyFlags& f_;
  const BoardSend& send_;
  DopplerKeyOutcome out_;
  // Released when the Decision is destroyed, after the outcome has been moved out.
  std::optional<CommandGroup> group_;
};

}  // namespace

// Judged by symbol alone, without flags or state, so true does not promise a command: Pk_Up is
// listed, yet on a frozen display it only moves a cursor.
bool dopplerKeySendsCommands(const DopplerKey& key) {
  switch (key.sym) {
    case kKeySoundOnOff: case 'X': case kKeySoundPlus: case kKeySoundMinus:
    case Pk_Up: case Pk_Down: case Pk_F4: case Pk_F11: case 'F':
    case kKeyProbeNext: case 'K': case kKeyProbePrevious:
    case kKeyResolPlus: case Pk_F10: case kKeyResolMinus: case Pk_F9:
    case kKeyDepthPlus: case kKeyPedal3: case 'Y': case 'M':
    case kKeyDepthMinus: case kKeyPedal4: case 'T': case 'L':
    case kKeyGatePlus: case 'I': case kKeyGateMinus: case 'U':
    case kKeyPowerPlus: case 'P': case kKeyPowerMinus: case 'O':
      return true;
    default:
      return false;
  }
}

// The caller's state is left untouched and the new one comes back in the outcome. The commands
// listed there have already gone through send.
DopplerKeyOutcome dopplerKey(const DopplerKey& key, const DopplerKeyFlags& flags, const DopplerKeyState& state,
                             const BoardSend& send) {
  return Decision(key, flags, state, send).run();
}
