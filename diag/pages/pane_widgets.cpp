/*
 * Holds the storage of the review's widget tables, indexed by slot. As globals the pointers start
 * out null, so a slot whose pane was never built reads as null.
 */
#include "diag/pages/pane_widgets.h"

PtWidget_t* paneVP[NB_SLOTS_PREVIEW];
PtWidget_t* ptRawAffV[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelNameVP[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelSideP[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelSondeP[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelDeep_P[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelDeepP[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelWindow_P[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelWindowP[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelPower_P[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelPowerP[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelAngleP[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelUnitResolP[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelResolP0[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelResolP1[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelResolP2[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelResolP3[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelResolP4[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelEchTpsP10Div[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelEchTpsP20Div[NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelSignPPlus[NB_SLOTS_PREVIEW];
PtWidget_t* ptTextAjoutP[NB_SLOTS_PREVIEW];
// This table and the next two hold two entries per slot, so their index runs up to 2 *
// NB_SLOTS_PREVIEW - 1.
PtWidget_t* ptTextSpeedValuePres[2 * NB_SLOTS_PREVIEW];
PtWidget_t* ptLineSpeedValuePres[2 * NB_SLOTS_PREVIEW];
PtWidget_t* ptLineRCValuePres[2 * NB_SLOTS_PREVIEW];
// One block of slots per index value: index 3 of slot 12 is entry 312.
PtWidget_t* ptLabelIndexPres[6 * NB_SLOTS_PREVIEW];
PtWidget_t* ptLabelIndexPresN[6 * NB_SLOTS_PREVIEW];
