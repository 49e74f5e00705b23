// The emboli module pane at the bottom right of the monitoring window: built
// from the `Histogram_embole` picture database, drawn from the counts
// (scale, one bar per side and intensity class, the side and total counts),
// coloured by the detection state, and the switch of the optional module
// back to it.
#pragma once
#include "platform/gui/ap_runtime.h"

// The pane's widgets (null until the pane is built).
extern PtWidget_t* ptPaneHisto;
extern PtWidget_t* ptRect_R[8];  // right side (unit 0), classes 0-7
extern PtWidget_t* ptRect_L[8];  // left side (unit 1)
extern PtWidget_t* ptLineIntensity;
extern PtWidget_t* ptLabelNbEmb1;  // half scale
extern PtWidget_t* ptLabelNbEmb2;  // full scale
extern PtWidget_t* ptLabelNbEmboleR;
extern PtWidget_t* ptLabelNbEmboleL;
extern PtWidget_t* ptLabelNbEmboleTot;
extern PtWidget_t* ptLabelIntEmb[9];  // class limits

constexpr long kHistogramColourOn = 0xFFDEBD;
constexpr long kHistogramColourOff = 0xC0C0C0;

// Builds the pane at (732, 432) in the monitoring window.
void setHistogramPres();
// Takes the pane's widgets by name again (the bars into ptRect_R, ptRect_L).
void initEmboleWidgetPointers();
// Scale, bars and counts from the counters.
void drawHistogram();
// The count scale labels from nb_embole_max.
void affScaleEmbole();
// The pane colour and the detection button's text by flag_embole; on a
// reviewed archive the button is made available for the redo.
void showModeEmbole();
// The module switch to the emboli pane: nothing while recording or when it
// is shown already; M-mode goes off, as it shares the place.
void setModuleEmbole();
void displayModuleEmboliDetection();
int on_setModuleEmbole(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
