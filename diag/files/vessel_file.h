// Vessel files "file_vaisseau%d" of the working set: the stored vessel's ring
// from its first valid column to the ring end, as three sections (raw
// spectrum columns, M-mode columns, sound-track samples).
#pragma once
#include <cstdint>

#include "diag/exam/proto_model.h"

// Writes the vessel file of vessel k (the current vessel) from the time-ordered
// rings; a vessel stored for the first time takes the name of index k. The
// vessel keeps num_last_colonne and num_col_aff. 0, or -1 when the file
// could not be written (the previous file is left as it was).
int saveImageInFile(Vessel* vessel, int k = index_exam_current);

// Reads the vessel file into the time-ordered rings. -1 when it is missing or
// malformed: the rings are left empty and the caller shows the vessel without
// its buffer (its blocks are kept for the review).
int loadImageInFile(Vessel* vessel);

// Sample count of a sound-track column, bounded to what a column holds.
int soundCountOf(const uint8_t* column);
