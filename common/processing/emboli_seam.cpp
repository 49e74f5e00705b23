// Stand-ins for the emboli detector's entry points: no detector yet, so no
// curve (the words stay as processing left them) and nothing detected.
#include "common/processing/emboli_hooks.h"

void detectCourbeEmbolefb(EmboliDetector*, ColonneSpectre&, const uint8_t*, int, int8_t) {}

void detectEmbole(EmboliDetector*, EmboleRecord, float, float, int16_t, uint32_t, int, float) {}

bool emboleInProgress(const EmboliDetector*, EmboleRecord) { return false; }

void initStructCorrelEmbole(EmboliDetector*) {}
