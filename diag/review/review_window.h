// The review window `presentation`: a pane per shown vessel, paired right
// and left on rows, ten a page; the examination header above them. Built by
// initWinPresentation each time the window opens or its layout changes.
#pragma once
#include "diag/exam/vessel_order.h"
#include "diag/state/review_state.h"
#include "platform/gui/ap_runtime.h"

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

// The examination the review shows: the opened one, else the live one.
Exam* reviewedExam();
// The header's time (HHMMSS): the snapshot's in the snapshot view, else the
// latest freeze among the acquired vessels; -1 when there is none.
int timeOfReview();
// A header clock at that time; the mask hides the clock without a time.
void setReviewClock(PtWidget_t* clock, PtWidget_t* mask, int hhmmss);
// State of the white-background toggle (1 white).
int reviewWhiteBackground();

void initWinPresentation();
void setWidgetPresentationTCD(int slot);
void unsetWidgetPresentationTCD(int slot);
// Destroys every filled slot's widgets, before a rebuild.
void unsetAllWidgetPresentation();
int getNbPageRapport();
// 0, or -1 for a page outside 1 .. the page count (nothing moves).
int upgradePagePreview(int page);
int on_ChangePage(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// First slot whose vessel stands at protocol index k; 0 when none.
int getPosCurrentSpectrumPrev(int k);
void showCurrentSpectrumPrev(int slot);
void adjustPageSetting(int slot);
void setPresParameters(int white);
// Header labels by name from the examination's cards.
void setInfoPres(Exam* exam, PtWidget_t* examBy, PtWidget_t* referedBy, PtWidget_t* patient, PtWidget_t* address,
                 PtWidget_t* date, PtWidget_t* protocol);
// Speed cursor 0 or 1 of slot s at b pixels above the raw area's bottom.
void moveSliderSpeedValuePres(int cursor, const ParamDop* param, int b, int slot);

void registerReviewCallbacks();
