// The review's slot list: up to 100 vessels, two a row (right-side vessels
// in the even slots, their left-side counterparts in the odd ones), ten a
// page. Two orders fill it: the preview order pairs right and left vessels
// of one name on a row, the acquisition order takes the shown vessels one
// per slot. A negative result means a vessel could not be placed, which is
// also the limit on adding a vessel to the examination.
#pragma once
#include "diag/exam/proto_model.h"

constexpr int NB_SLOTS_PREVIEW = 100;

extern Vessel* listVinOrder[NB_SLOTS_PREVIEW];

// Mode 1: acquisition order; any other: preview order.
int setVessalInOrder(Exam* exam, int mode);
// 100, or -1 when the examination holds more than 100 vessels or a shown
// vessel finds no slot.
int setVessalInOrderPreview(Exam* exam);
// Number of filled slots, or -1 above 100 vessels.
int setVessalInOrderAcquisition(Exam* exam);
// Places the following measurements of the left-side vessel k (same base
// name and side, no partner of their own) on the rows after cursor c, each
// in its row's left-side slot; the new cursor.
int checkInsertVesselLeftSide(Exam* exam, int k, int c);
// Next shown vessel after k in protocol order, wrapping; k when none.
int getNextValidVesselInProtocol(Exam* exam, int k);
