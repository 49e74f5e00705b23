// The measurement cursors of a frozen spectrum: two horizontal velocity
// cursors (positions in units of 2 pixels, 0 to 127 from the bottom of the
// pane) and two vertical RC cursors (pixels 0 to 800 from the pane's right
// edge). With the vessel's cursor flag at 1 the indices come from them.
#pragma once
#include <string>
#include <vector>

#include "common/records/proto_records.h"

extern int num_active_curseur_H;
extern int num_active_curseur_V;
extern int flag_visu_curseur;
// 1 while the cursor widgets are moved out of view (acquiring).
extern int flag_slider;

// The value a horizontal cursor reads: (position - shift) x the scale step,
// in cm/s ("%1.0f") or kHz ("%1.1f") as the vessel's scale unit.
std::string cursorValueText(const ParamDop& param, int position);
// Drop row of a horizontal line (pane top + 255 - y) / 2, and drop column of
// an RC line (pane left + 800 - x), clamped to 0..127 and 0..800.
int adjustCursorSpeedValue(int paneTop, int lineY);
int adjustCursorRCValue(int paneLeft, int lineX);

// One counted beat of a page: the pixel column where it closed, its highest
// and lowest envelope heights (bins x 2), the columns back to the systole
// that closed the cycle and its length in columns.
struct BeatMark {
  int pixel;
  int maxHeight;
  int minHeight;
  int offset;
  int length;
};
// Cursors on the last complete beat; without one (or one shorter than 30 or
// longer than 600 columns) the RC cursors go to 200 and 200 + 200 / speed.
void placeCursorsOnBeats(ParamDop* param, const std::vector<BeatMark>& beats, int speed);
// The page's beats by the forward processing, then placeCursorsOnBeats.
void fillPosCurseurAuto(ParamDop* param);
// RC cursors 0, horizontal cursors at the baseline.
void fillPosCurseurDefault(ParamDop* param);

// Stored position of horizontal cursor 0 or 1 (another number: cursor 0).
int getCurrentSliderPosH(const ParamDop* param, int cursor);
// Stores the position and moves the line, its value field and the slider.
void moveSliderSpeedValue(int cursor, ParamDop* param, int position);
// Every cursor to its stored position, cursor 0 active.
void moveSliderSpeedValueAll(ParamDop* param);
void showActiveCurseurSpeedValue(int cursorFlag);
void showCursorState(int on);
// 1: out of view (acquisition starts), 0: back; once each way.
void moveHorizontalCursorInOut(int out);
// A frozen or stored vessel: the cursors back in view at its positions.
void showFrozenCursors(ParamDop* param);
void registerCursorCallbacks();
