/*
 * Collects the stored sound columns from the start column to the ring's end and hands them to
 * writeSoundFile with the vessel's resolution code.
 */
#include "diag/export/sound_file.h"

#include <cstdio>
#include <vector>

#include "common/acquisition/column_types.h"
#include "common/export/video_frames.h"
#include "common/export/wav_file.h"
#include "diag/exam/proto_model.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/state/diag_rings.h"

int generateBuffSound() {
  const Vessel* vessel = currentVessel();
  if (!vessel) return -1;
  const ParamDop& p = vessel->param;
  const int first = fftTimerStarted.load() == 2 ? num_col_aff : num_last_colonne;
  const int end = buff_spectre_length;
  std::printf("num_col_init = %d, num_col_end = %d\n", first, end);
  // A replay paused at column 3900 of 4000 gives 100 columns; a negative start or one at the end
  // fails before writing.
  if (first < 0 || end - first < 1) return -1;
  std::vector<const ColonneSoundTrack*> columns;
  columns.reserve(static_cast<size_t>(end - first));
  for (int c = first; c < end; ++c) columns.push_back(reinterpret_cast<const ColonneSoundTrack*>(tab_sound_track_order[c]));
  return writeSoundFile(kSoundFile, columns, p.resolcode);
}
