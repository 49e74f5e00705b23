// Page arithmetic of the frozen spectrum and the live sweep position.
#pragma once

// A page covers n x w columns of a ring of `length`. The first column of the
// page asked for at c: the last page when c is -1 or past the last page;
// never before column 0.
int clampPageStart(int c, int n, int w, int length);
// Last column of the page that starts at `first`.
inline int pageEndColumn(int first, int n, int w) { return first + n * w - 1; }
// Page arithmetic with n = speedDopp and W = raw_w over the 12000-column ring.
int getNumColBeginPage(int c);
int getNumColEndPage(int c);
// The sweep moves one pixel to the right and starts again at 0 once it
// has passed the right edge `rawW`.
inline int nextSweepPos(int pos, int rawW) { return pos + 1 > rawW ? 0 : pos + 1; }

// Where the event arrow of an embolus stands in its window.
struct EventArrowInput {
  int px;               // pixel of the window's centre column
  int k;                // that column (w / 2)
  int w;                // raw_w
  int f;                // pixels per column step: 2 in layout 1, else 1
  int modeRecordEvent;  // 1: window recorded around the event
  int e;                // column of the embolus record
  int h;                // its duration word
  long nbColEnv;        // columns of the recording
  bool last;            // the last event of the list
  int eventColumn;      // column of the event
  int nextColumn;       // column of the next event (when not last)
  bool nextEmbolus;     // the next event is an embolus
  int nextH;            // its duration word
};
// false when no arrow is drawn.
bool eventArrowX(const EventArrowInput& in, int& x);
