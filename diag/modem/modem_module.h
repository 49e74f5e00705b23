// The M-mode module of the Doppler window's lower part: built from the
// picture database "dialog_modeM" while the M-mode word is 1 (digital board
// only), removed when it goes back to 0. Its depth scale, gate rectangle and
// slider follow the depth model (depth_model.h); pointer actions move the
// gate while acquiring.
#pragma once
#include "common/records/proto_records.h"
#include "platform/gui/pt_types.h"

constexpr int kModeMPaneX = 0, kModeMPaneY = 343;

// The module's widgets; all null while it is off.
struct ModeMWidgets {
  PtWidget_t* pane;
  PtWidget_t* image;
  PtWidget_t* depthRaw;
  PtWidget_t* depthLine;
  PtWidget_t* grid;
  PtWidget_t* slider;
  PtWidget_t* rect;
  PtWidget_t* depthLabels[9];
  PtWidget_t* depthGroup;
  PtWidget_t* depthCaption;
  PtWidget_t* depthField;
  PtWidget_t* depthUnit;
  PtWidget_t* paletteGroup;
  PtWidget_t* paletteCaption;
  PtWidget_t* paletteMin;
  PtWidget_t* paletteMax;
  PtWidget_t* paletteContainer;
  PtWidget_t* paletteRaw;
  PtWidget_t* thresholdMax;
  PtWidget_t* thresholdMin;
  PtWidget_t* msgSpeed;
  PtWidget_t* msgFilter;
};
extern ModeMWidgets modeMWidgets;

void initWidgetPointerModeM();
// Builds the module under the Doppler window; a widget the database lacks
// is reported ("erreur ApCreateDBWidget ...") and the rest still built. -1
// without the database.
int setModeMPres();
// 1: module on (only for a depth-gated record), 0: off (the record kept as
// its probe's settings, the module destroyed, the lower pane repainted).
void setModuleVaVModeM(int on);
// Depth, gate, scale, thresholds and speed limits of the module.
void affParamModeM(ParamDop* param);
// Gate depth from row y of the M-mode image, sent to the board.
void adjustDepth(int y, int unit);
// The pane the depth keys act on: 0 spectrum, 1 M-mode.
extern int mode_focus_doppler;
// Focus frame: 0 spectrum, 1 M-mode (mode_focus_doppler follows).
void showFocusWindow(int focus);
// After a change of the zoom: the frozen image drawn again, labels.
void showAffModeM();
// The M-mode palette's top and bottom ("%d") from the unit's gain and threshold.
void affSeuilAffineModeM();
// Registers the module's callbacks.
void registerModeMCallbacks();
// A probe without depth that switches M-mode off takes the module away
// (the board programming's follower), and the Doppler window's labels paint
// the module's depths with theirs; wired at start-up.
void registerModeMFollowers();
