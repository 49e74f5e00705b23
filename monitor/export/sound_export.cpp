/*
 * Picks a range of sound-track columns, either from an event's window or from the ring in time
 * order, and hands pointers to them to writeSoundFile. Both tables hold one block per unit, and
 * the active gate decides which block is read.
 */
#include "monitor/export/sound_export.h"

#include <cstdio>
#include <vector>

#include "common/export/video_frames.h"
#include "common/export/wav_file.h"
#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/state/rings.h"
#include "monitor/state/monitoring_state.h"

int generateBuffSound() {
  const bool event = flag_event == 1;
  const int first = event ? 0 : num_col_aff;
  const int end = event ? std::min(raw_w, kEventWindowLength) : kRingLength;
  std::printf("num_col_init = %d, num_col_end = %d\n", first, end);
  // A start at the ring's end leaves nothing to write, and a negative one would index before the
  // block.
  if (end - first < 1 || first < 0) return -1;
  const int unit = getCurrentKavirex(num_spectre_actif);
  std::vector<const ColonneSoundTrack*> columns;
  columns.reserve(size_t(end - first));
  for (int c = first; c < end; ++c)
    columns.push_back(event ? pTab_event_sound_track[unit * kEventWindowLength + c]
                            : bufferOrderSoundTrack[unit * kRingLength + c]);
  return writeSoundFile(kSoundFile, columns, pCurrentDopp[0] ? pCurrentDopp[0]->resolution : 0);
}
