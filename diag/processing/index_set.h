// The six indices a vessel carries: its slots' catalogue identifiers loaded
// into the live tables of both flow directions before any computation.
#pragma once
#include "common/records/proto_records.h"

// The index smoothing (mean time) choice.
extern int num_filter;

// Loads the record's six slots into TabIndice and TabIndiceN (null: the
// current vessel's record). A slot whose identifier is not in the catalogue
// keeps its entry's definition; every entry restarts at value 0, invalid.
void setindices(ParamDop* param);
