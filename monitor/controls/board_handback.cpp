/*
 * Detaches the four gates from their records, releases the display images and then, if the board
 * is in use, silences it and sets its probes to none.
 */
#include "monitor/controls/board_handback.h"

#include "common/display/modem_image.h"
#include "common/display/spectre_image.h"
#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "devlib/board_fifo.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/display/presentation_return.h"

void setParamOndixTCD() {
  for (DoppGate*& g : pCurrentDopp) g = &DefaultPenNone;
  freeBufferImage();
  destroyBuffImageDraw();
  destroyBuffImageDrawModeM();
  // With file_mode 2 and flag_board_acquired 0 no board command is sent; with the flag set, the
  // sequence below runs.
  if (modeReadOnly != 0 || (file_mode >= 2 && flag_board_acquired == 0)) return;
  const DoppGate& none = DefaultPenNone;
  stopDoppler();
  // Doppler stops before the probe set-up changes; gates 0 and 2 select the two units configured.
  configSonde(getCurrentKavirex(0), none.probeType, none.depthGated, flag_extern);
  setSound(0, 0);
  setSound(1, 0);
  configSonde(getCurrentKavirex(2), none.probeType, none.depthGated, flag_extern);
  setSound(2, 0);
  setSound(3, 0);
  setModePlaybackSoundTrack(0);
  clearFIFO();
}
