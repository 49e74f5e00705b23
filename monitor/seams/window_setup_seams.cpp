/*
 * Runs a live start in two passes of one set-up function, chosen by apinfo->reason: board state
 * and layout first, acquisition once the window is realized.
 */
#include "monitor/seams/window_setup_seams.h"

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "devlib/board_fifo.h"
#include "monitor/gates/board_programming.h"
#include "monitor/gates/gate_globals.h"
#include "monitor/gates/show_config.h"
#include "monitor/seams/gate_processing_seams.h"
#include "monitor/startup/start_globals.h"

int flag_error_386 = 0;

int init4(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (!apinfo || file_mode == 3) return 0;
  // Read-only mode turns off the board steps in both passes, but the layout is still shown.
  const bool live = (file_mode == 0 || file_mode == 1) && modeReadOnly == 0;
  if (apinfo->reason == ABR_PRE_REALIZE) {
    if (live) {
      clearFIFO();
      flag_error_386 = getVersion386();
      if (flag_debug_DSP == 0) initEpld();
      initDefaultProbe();
      setModePlaybackSoundTrack(0);
    }
    showConfig(num_config, 0);
  } else if (apinfo->reason == ABR_POST_REALIZE && live) {
    // Only mode 0 loads the default parameters; mode 1 goes straight to acquisition.
    if (file_mode == 0) {
      displayListConfig(type_ondix);
      loadDefaultParameters(num_config);
      showConfig(num_config, 1);
    }
    flag_monitoring = 0;
    flag_alarm = 0;
    startAcquisition();
  }
  return 0;
}
