// The emboli counts behind the histogram: its scale, bar heights, and the
// recount of the event list after the thresholds or an event's class change.
#pragma once
#include <cstdint>

#include "common/emboli/emboli_detector.h"

// 20, doubled until it is at least the largest of the 16 class counts.
int getScaleEmboleMax(const EmboliCounts& c);
// Bar height in pixels of a class count at scale s: count x 142 / s, at most 142 (0 for s 0).
int histogramBarHeight(int count, int scale);
constexpr int kHistogramBarMax = 142;

// Re-judges every embolus and artefact of the list with `p`: valid when its
// type is 1 and its peak and energy reach the thresholds; the flag is
// written back into each event's detail. The counts are rebuilt.
void rejudgeEmboliEvents(EventRecord* const* list, int count, const ParamEmb& p, EmboliCounts& out);
// Recounts the list keeping each event's own flag (after the operator
// changed one): only events flagged 1 count.
void recountEmboliEvents(EventRecord* const* list, int count, const ParamEmb& p, EmboliCounts& out);
