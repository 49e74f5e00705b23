/*
 * Keeps one current target for the whole program; null stands for the default, so restoring null
 * works.
 */
#include "common/display/draw_sink.h"

namespace display {
namespace {
DrawSink* current = nullptr;
}

DrawSink& drawSink() { return current ? *current : defaultDrawSink(); }

DrawSink* setDrawSink(DrawSink* sink) {
  DrawSink* previous = current;
  current = sink;
  return previous;
}

}  // namespace display
