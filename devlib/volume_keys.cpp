/*
 * Turns a GUI key event into a volume step or a close: volumeDialogKey filters and routes the
 * event, volumeAfterKey works out the level, and the program's callbacks act on it.
 */
#include "devlib/volume_keys.h"

#include <algorithm>

#include "devlib/command_group.h"
#include "devlib/key_symbols.h"
#include "platform/gui/photon.h"
#include "platform/kernel/thread.h"

int volumeAfterKey(int volume, uint32_t sym) {
  if (sym == kKeySoundPlus) return std::min(volume + 1, kMaxSoundValue);
  if (sym == kKeySoundMinus) return std::max(volume - 1, 0);
  return volume;
}

int volumeDialogKey(const PtCallbackInfo_t* cbinfo, int volume, const VolumeDialogProgram& program) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!ev || ev->type != Ph_EV_KEY || !PkIsKeyDown(ev->data.key.key_flags)) return Pt_CONTINUE;
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  const uint32_t sym = ev->data.key.key_sym;
  if (sym != kKeySoundPlus && sym != kKeySoundMinus) {
    program.close();
    return Pt_CONSUME;
  }
  // Volume commands go out with the front keys held back.
  CommandGroup pending;
  // At the limit the callback still runs: a plus key at 16 calls setVolume(16).
  program.setVolume(volumeAfterKey(volume, sym));
  return Pt_CONSUME;
}
