// Text fields: single-line PtText and multi-line PtMultiText with
// attribute runs (font, colours per character range), selection and line
// extents. Positions count characters.
#pragma once
#include "platform/gui/pt_widget.h"

struct PtMultiTextAttributes_t {
  char* font;  // owned by the widget; valid until its attributes change
  PgColor_t text_color;
  PgColor_t background_color;
  int flags;
  int spare;
};
constexpr int Pt_MT_FONT = 0x1;
constexpr int Pt_MT_TEXT_COLOR = 0x2;
constexpr int Pt_MT_BACKGROUND_COLOR = 0x4;
constexpr int Pt_MT_ALL = 0x7;

struct PtMultiTextLine_t {
  int line_num;     // 1-based
  int num_lines;
  int char_offset;  // first character of the line
  int length;       // characters in the line
  PhRect_t extent;  // top and bottom in pixels from the top of the text
};
constexpr int Pt_MT_QUERY_LINE = 1;
constexpr int Pt_MT_QUERY_CHAR = 2;

// Replaces characters [start, end) by text (len bytes, 0 = whole string).
int PtTextModifyText(PtWidget_t* w, int start, int end, int insert_pos, const char* text, int len);
// Returns the selection length; start and end receive its bounds.
int PtTextGetSelection(PtWidget_t* w, int* start, int* end);
int PtTextSetSelection(PtWidget_t* w, int* start, int* end);
// Inserts as if typed: modify-verify may refuse or shorten it.
int PtTextInsertTyped(PtWidget_t* w, const char* text);

PtMultiTextAttributes_t* PtMultiTextGetAttributes(PtWidget_t* w, int char_offset, PtMultiTextAttributes_t* attrs,
                                                  int* start, int* end);
int PtMultiTextModifyAttributes(PtWidget_t* w, int start, int end, const PtMultiTextAttributes_t* attrs,
                                int flags);
int PtMultiTextInfo(PtWidget_t* w, int query, int char_offset, int line_num, PtMultiTextLine_t* line);
// Sum of the line heights (bottom - top + 1 of each line), in pixels.
int PtMultiTextHeight(PtWidget_t* w);
