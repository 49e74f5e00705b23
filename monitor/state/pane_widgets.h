// The per-gate widget arrays of the spectrum panes: entry g is gate g's
// widget, written by the pane builders and read by every display and
// control function that reaches a gate's pane.
#pragma once
#include <string_view>

#include "platform/gui/pt_widget.h"

using GateWidgetArray = PtWidget_t* [4];

// Every array of a spectrum pane, in the order the panes are made of.
#define TCD_SPECTRE_PANE_ARRAYS(X)                                                                       \
  X(paneSpectre) X(ptRawSpectre) X(ptLabelSonde) X(ptLabelUnitResolDopp) X(ptLabelSignPlus)             \
  X(ptLabelSignMoins) X(ptSliderSpeedValue) X(ptProgressFilter) X(ptLabelFilter) X(ptLabelFilterUpDown) \
  X(ptGroupDepth) X(ptLabelDepth) X(ptLabelDepthValue) X(ptButtonDepthGap) X(ptGroupGate)               \
  X(ptLabelGate) X(ptLabelGateValue) X(ptGroupPower) X(ptLabelPower) X(ptLabelPowerValue) X(ptGroupTIC) \
  X(ptLabelTIC) X(ptLabelTICValue) X(ptGroupGain) X(ptLabelGain) X(ptProgressGainValue) X(ptGroupAngle) \
  X(ptLabelAngle) X(ptLabelAngleValue) X(ptGroupVesselName) X(ptLabelVesselName) X(ptButtonNameVessel)  \
  X(ptLabelSide) X(ptGroupSound) X(ptButtonSetSound) X(ptLineSoundOff1) X(ptLineSoundOff2)              \
  X(ptGroupGridResol) X(ptLineVertical) X(ptGridResol) X(ptLabelRes0) X(ptLabelRes1) X(ptLabelRes2)     \
  X(ptLabelRes3) X(ptLabelRes4) X(ptLabelRes5) X(ptLabelRes6) X(ptLabelRes7) X(ptLabelRes8)             \
  X(ptTextSpeedValue) X(ptLineSpeedValue) X(ptGroupGridSpeed) X(ptLineHorizontal) X(ptGridSpeed)        \
  X(ptLabelSpeed0) X(ptLabelSpeed1) X(ptLabelSpeed2) X(ptLabelSpeed3) X(ptLabelSpeed4) X(ptLabelSpeed5) \
  X(ptLabelSpeed6) X(ptLabelSpeed7) X(ptLabelSpeed8) X(paneIndices) X(ptPaneIndexName0)                 \
  X(ptPaneIndexName1) X(ptPaneIndexName2) X(ptPaneIndexName3) X(ptLabelIndexValue0)                     \
  X(ptLabelIndexValue1) X(ptLabelIndexValue2) X(ptLabelIndexValue3) X(ptLabelIndexValueN0)              \
  X(ptLabelIndexValueN1) X(ptLabelIndexValueN2) X(ptLabelIndexValueN3) X(paneTO) X(ptLabelAge)          \
  X(ptLabelWeight) X(ptLabelHeight) X(ptLabelWeightUnit) X(ptLabelHeightUnit) X(ptTextAge)              \
  X(ptTextWeight) X(ptTextHeight) X(ptLabelPressure) X(ptLabelPressureUnit) X(ptTextPressure)           \
  X(ptLabelPressureTime)

#define TCD_DECLARE_GATE_ARRAY(name) extern GateWidgetArray name;
TCD_SPECTRE_PANE_ARRAYS(TCD_DECLARE_GATE_ARRAY)
#undef TCD_DECLARE_GATE_ARRAY

// The array of that name (nullptr when there is none).
PtWidget_t** spectrePaneArray(std::string_view name);
// Sets an entry to a pane's widget; the entry forgets it when the widget is
// destroyed, with its pane or its window, so nothing draws into a freed widget.
void keepPaneWidget(PtWidget_t*& entry, PtWidget_t* w);
// Every entry of every array back to no widget: the panes they pointed at are gone.
void clearSpectrePaneArrays();
