// The keys of the volume dialog "dialog_sound", alike in both examination
// programs: a volume key steps the loudspeaker volume within 0..16 while
// the front keys that arrive meanwhile are dropped; any other key closes
// the dialog. Each program gives how it sets the volume and closes.
#pragma once
#include <cstdint>

#include "platform/gui/ap_runtime.h"

constexpr int kMaxSoundValue = 16;

// The volume after a volume key (held within 0..16); other keys leave it.
int volumeAfterKey(int volume, uint32_t sym);

struct VolumeDialogProgram {
  void (*setVolume)(int volume) = nullptr;  // the stepped volume
  void (*close)() = nullptr;                // a key other than the volume keys
};

// The dialog's key handler from `volume`: Pt_CONTINUE for what is not a key
// press, else Pt_CONSUME.
int volumeDialogKey(const PtCallbackInfo_t* cbinfo, int volume, const VolumeDialogProgram& program);
