// The review's per-slot widget tables, filled when the review builds a
// slot's pane and read by the pane's labels and drawing.
#pragma once
#include "diag/exam/vessel_order.h"
#include "platform/gui/pt_types.h"

// Per-slot widgets (null for an empty slot, or one that could not be made).
extern PtWidget_t* paneVP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptRawAffV[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelNameVP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelSideP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelSondeP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelDeep_P[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelDeepP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelWindow_P[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelWindowP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelPower_P[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelPowerP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelAngleP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelUnitResolP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelResolP0[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelResolP1[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelResolP2[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelResolP3[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelResolP4[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelEchTpsP10Div[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelEchTpsP20Div[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelSignPPlus[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptTextAjoutP[NB_SLOTS_PREVIEW];
extern PtWidget_t* ptTextSpeedValuePres[2 * NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLineSpeedValuePres[2 * NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLineRCValuePres[2 * NB_SLOTS_PREVIEW];
// Index value labels: index k of slot s at 100k + s, forward and reverse.
extern PtWidget_t* ptLabelIndexPres[6 * NB_SLOTS_PREVIEW];
extern PtWidget_t* ptLabelIndexPresN[6 * NB_SLOTS_PREVIEW];
