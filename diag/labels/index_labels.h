// The six index values of both flow directions in the Doppler window's index
// panes, beat by beat or from the operator's velocity cursors.
#pragma once
#include "common/processing/index_catalogue.h"
#include "common/records/proto_records.h"
#include "platform/gui/pt_types.h"

// Index value labels of the Doppler window: forward, reverse, and the same
// for the contralateral vessel (found by the window's set-up).
extern PtWidget_t* ptLabelIndice[6];
extern PtWidget_t* ptLabelIndiceN[6];
extern PtWidget_t* ptLabelIndiceVaV[6];
extern PtWidget_t* ptLabelIndiceVaVN[6];

// One entry (direction 1 forward, -1 reverse) with the vessel's cursor mode;
// the caption "short name (unit)" goes to the label's parent. A label
// without parent or an entry without name is reported and skipped: -1.
int displayIndice(PtWidget_t* label, StructIndice* entry, ParamDop* param, int direction, int cursor_mode);
// One stored index value of the contralateral vessel (slot of its record,
// direction 1 forward, -1 reverse, the record's cursor mode): "---" when not
// valid; the caption "short name(unit)" goes to the enclosing pane. The
// stored slot is only read. -1 when the label has no pane or the slot no
// catalogue row (reported, skipped).
int displayIndiceImage(PtWidget_t* label, const IndexSlot* entry, const ParamDop* record, int direction,
                       int cursor_mode);
// The first column the cursor indices are computed at: -1 or a column past
// the last full page gives that page, held within the valid ring.
int boundCursorColumn(int column);
// Indices from the cursors at a column (-1: the last full page), both
// directions shown.
void displayIndicePN(int column);
// The six forward and six reverse live index values of the record.
void displayIndexLabels(ParamDop* param);
