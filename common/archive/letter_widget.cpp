/*
 * Moves styled text between a multi-line text widget and two stores: the letter globals and letter
 * models. Both saving paths collect the runs with widgetRuns and copy the font names out; both
 * loading paths set the text first and then apply the runs to it. The last function gathers the
 * extents of the widget's lines and leaves the page decision to the span version of
 * calculateTextHeight.
 */
#include "common/archive/letter_widget.h"

#include <vector>

#include "common/archive/letter.h"
#include "common/archive/letter_model.h"
#include "common/archive/text_height.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_text.h"
#include "platform/gui/pt_widget.h"

namespace {

struct WidgetRun {
  int start;
  int end;
  PtMultiTextAttributes_t attrs;
};

// The widget's font runs from character 0, each starting where the last
// ended, for as long as the end moves forward.
std::vector<WidgetRun> widgetRuns(PtWidget_t* widget, const char* first_trace, const char* trace) {
  // The font pointers in the result are as the widget gave them. Both callers copy the names at
  // once, through appendSegLetter or into a std::string.
  std::vector<WidgetRun> runs;
  PtMultiTextAttributes_t attrs{};
  int start = 0, end = 0;
  if (!PtMultiTextGetAttributes(widget, 0, &attrs, &start, &end)) return runs;
  printf(first_trace, 0, end);
  if (end <= 0) return runs;
  runs.push_back({0, end, attrs});
  for (;;) {
    int prev = end;
    // An end that does not advance would repeat the same query for ever. Each run is recorded from
    // the previous end, so ends 4 and 30 give 0-4 and 4-30 without a gap.
    if (!PtMultiTextGetAttributes(widget, prev, &attrs, &start, &end) || end <= prev) break;
    printf(trace, prev, end);
    runs.push_back({prev, end, attrs});
  }
  return runs;
}

// The font is borrowed, not copied; flags and spare travel as word3 and word4, and toWidgetAttrs
// puts them back in the same places.
LetterAttrs toLetterAttrs(const PtMultiTextAttributes_t& a) {
  return {a.font, a.text_color, a.background_color, uint32_t(a.flags), uint32_t(a.spare)};
}

PtMultiTextAttributes_t toWidgetAttrs(char* font, uint32_t text_color, uint32_t background_color,
                                      uint32_t word3, uint32_t word4) {
  return {font, PgColor_t(text_color), PgColor_t(background_color), int(word3), int(word4)};
}

}  // namespace

void saveLetter(PtWidget_t* widget) {
  // Comes before the null check, so saving from no widget leaves no letter in memory.
  freeLetter();
  if (!widget) return;
  const char* text = PtGetString(widget, Pt_ARG_TEXT_STRING);
  // An empty string rather than null: an empty widget is then saved as a present letter with no
  // text.
  setLetterText(text ? text : "");
  // When memory runs out the text and the runs appended so far stay.
  for (const WidgetRun& r : widgetRuns(widget, "init save start %d, end %d \n", "save start %d, end %d \n"))
    if (!appendSegLetter(r.start, r.end, toLetterAttrs(r.attrs))) break;
}

void loadLetter(PtWidget_t* widget) {
  if (!widget || !text_letter) return;
  // The runs are character positions in this text, so it must be in place before they are applied.
  PtSetResource(widget, Pt_ARG_TEXT_STRING, text_letter, 0);
  for (Seg_letter* s = first_seg; s; s = s->next) {
    printf("load start %d end %d\n", s->start, s->end);
    PtMultiTextAttributes_t a = toWidgetAttrs(s->attrs.font, s->attrs.text_color, s->attrs.background_color,
                                              s->attrs.word3, s->attrs.word4);
    PtMultiTextModifyAttributes(widget, s->start, s->end, &a, Pt_MT_ALL);
  }
}

namespace {

LetterModel modelOf(PtWidget_t* widget) {
  LetterModel model;
  const char* text = PtGetString(widget, Pt_ARG_TEXT_STRING);
  model.text = text ? text : "";
  for (const WidgetRun& r : widgetRuns(widget, "start %d, end %d \n", "start %d, end %d \n")) {
    ModelRun run;
    run.start = r.start;
    run.end = r.end;
    // A null font stays absent, so the model file gets flag 0 and loading leaves the font alone.
    if (r.attrs.font) run.font = std::string(r.attrs.font);
    run.text_color = r.attrs.text_color;
    run.background_color = r.attrs.background_color;
    run.word3 = uint32_t(r.attrs.flags);
    run.word4 = uint32_t(r.attrs.spare);
    model.runs.push_back(std::move(run));
  }
  return model;
}

}  // namespace

int saveModelLetter(FILE* file, PtWidget_t* widget) {
  if (!file || !widget) return -1;
  return writeModelLetter(file, modelOf(widget));
}

int saveModelLetterFile(const std::string& path, PtWidget_t* widget) {
  if (path.empty() || !widget) return -1;
  return writeModelLetterFile(path, modelOf(widget));
}

int loadModelLetter(FILE* file, PtWidget_t* widget) {
  if (!file || !widget) return -1;
  LetterModel model;
  if (const int r = readModelLetter(file, &model); r != 0) return r;
  PtSetResource(widget, Pt_ARG_TEXT_STRING, model.text.c_str(), 0);
  // Not const, because the attribute record takes a writable pointer to the font name.
  for (ModelRun& r : model.runs) {
    // A run without a font keeps the widget's font.
    int flags = r.font ? Pt_MT_ALL : (Pt_MT_ALL & ~Pt_MT_FONT);
    PtMultiTextAttributes_t a =
        toWidgetAttrs(r.font ? r.font->data() : nullptr, r.text_color, r.background_color, r.word3, r.word4);
    PtMultiTextModifyAttributes(widget, r.start, r.end, &a, flags);
  }
  return 0;
}

int calculateTextHeight(PtWidget_t* widget) {
  std::vector<LineExtent> lines;
  PtMultiTextLine_t line{};
  if (widget && PtMultiTextInfo(widget, Pt_MT_QUERY_LINE, 0, 1, &line) == 0) {
    // Kept aside because the loop's queries overwrite line.
    int count = line.num_lines;
    for (int i = 1; i <= count; ++i)
      if (PtMultiTextInfo(widget, Pt_MT_QUERY_LINE, 0, i, &line) == 0)
        lines.push_back({line.extent.ul.y, line.extent.lr.y});
  }
  return calculateTextHeight(std::span<const LineExtent>(lines));
}
