// The labels of a stored vessel's pane, the same rules on the review's panes
// and on the printed ones: probe, vessel and side names, the Doppler
// settings, the speed scale and the six index values.
#pragma once
#include <string>

#include "diag/exam/proto_model.h"
#include "platform/gui/pt_types.h"

struct PaneParamTexts {
  std::string probe, name, side;
  // Power, gate and depth with their captions; emptied without a gated probe.
  bool settings_shown = false;
  std::string power, gate, depth;
  std::string angle;
};

struct PaneScaleTexts {
  std::string unit;
  // Values at 0, 32, 64, 96 and 128 pixels above the spectrum's bottom.
  std::string value[5];
};

// The texts of a pane; a power code above 7 is set back to 0 in the record.
PaneParamTexts paneParamTexts(Vessel& vessel);
PaneScaleTexts paneScaleTexts(const ParamDop& param);

// The label widgets of one pane; a null entry is skipped.
struct PaneLabelWidgets {
  PtWidget_t* probe = nullptr;
  PtWidget_t* name = nullptr;
  PtWidget_t* side = nullptr;
  PtWidget_t* power_caption = nullptr;
  PtWidget_t* power = nullptr;
  PtWidget_t* gate_caption = nullptr;
  PtWidget_t* gate = nullptr;
  PtWidget_t* depth_caption = nullptr;
  PtWidget_t* depth = nullptr;
  PtWidget_t* angle = nullptr;
  PtWidget_t* index[6] = {};
  PtWidget_t* indexN[6] = {};
};

// Settings labels and the forward and reverse index values of an acquired vessel.
void affParamLabels(Vessel& vessel, const PaneLabelWidgets& widgets);
// The speed scale: its unit and the five values.
void affResolLabels(const ParamDop& param, PtWidget_t* unit, PtWidget_t* const value[5]);

// The same on the review's pane of slot s; a side outside 1 to 3 is stored
// back as 1.
void affParamPres(Vessel& vessel, int slot);
void affResolPrev(Vessel& vessel, int slot);
