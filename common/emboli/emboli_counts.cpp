/*
 * Sorts detected events into classes by peak level and counts them per side for the histogram.
 * Both recounts start from zeroed counts and walk the list through one filter; they differ in
 * whether an event's flag is judged anew or taken as it stands.
 */
#include "common/emboli/emboli_counts.h"

#include <algorithm>
#include <cstdint>

#include "common/records/event_detail_pool.h"

namespace {

int classOf(const EmboleEvent& e, const ParamEmb& p) {
  if (p.classWidth <= 0) return 0;
  // With threshold 10 and width 3, a peak of 17 falls in class 2. Values beyond either end go to
  // the outermost class.
  const int k = (int32_t(e.peakDb) - p.threshold) / p.classWidth;
  return std::clamp(k, 0, kEmboleClasses - 1);
}

void add(EmboliCounts& c, const EmboleEvent& e, int k) {
  if (e.side == 0) {
    ++c.nb_embole_R;
    ++c.tab_nb_embole_R[k];
  } else {
    ++c.nb_embole_L;
    ++c.tab_nb_embole_L[k];
  }
}

template <typename Visit>
void forEachEmbole(EventRecord* const* list, int count, Visit visit) {
  for (int i = 0; i < count; ++i) {
    EventRecord* e = list[i];
    // Empty slots and other event types are skipped, as are events without a detail.
    if (!e || (e->type != EVENT_ARTEFACT && e->type != EVENT_EMBOLE)) continue;
    if (EventDetail* d = eventDetail(*e)) visit(*e, d->embole);
  }
}

}  // namespace

int getScaleEmboleMax(const EmboliCounts& c) {
  int most = 0;
  for (int k = 0; k < kEmboleClasses; ++k) most = std::max({most, c.tab_nb_embole_R[k], c.tab_nb_embole_L[k]});
  // Doubled in 64 bits and ended at the largest int: any count ends the loop.
  int64_t s = 20;
  while (most > s && s < INT32_MAX) s *= 2;
  return int(std::min<int64_t>(s, INT32_MAX));
}

int histogramBarHeight(int count, int scale) {
  if (scale == 0) return 0;
  // The product is formed in 64 bits to avoid overflow; a count of 7 at scale 20 gives 49.
  return int(std::min<int64_t>(int64_t(count) * kHistogramBarMax / scale, kHistogramBarMax));
}

void rejudgeEmboliEvents(EventRecord* const* list, int count, const ParamEmb& p, EmboliCounts& out) {
  out = EmboliCounts{};
  forEachEmbole(list, count, [&](const EventRecord& e, EmboleEvent& d) {
    uint8_t valid = e.type == EVENT_EMBOLE ? 1 : 0;
    if (int64_t(d.peakDb) < p.threshold || d.energy < float(p.energyThreshold)) valid = 0;
    // Written for rejected events as well, so a later recount sees this verdict.
    d.embolus = valid;
    if (valid) add(out, d, classOf(d, p));
  });
  out.nb_tot_embole = out.nb_embole_L + out.nb_embole_R;
}

void recountEmboliEvents(EventRecord* const* list, int count, const ParamEmb& p, EmboliCounts& out) {
  out = EmboliCounts{};
  forEachEmbole(list, count, [&](const EventRecord&, EmboleEvent& d) {
    if (d.embolus == 1) add(out, d, classOf(d, p));
  });
  out.nb_tot_embole = out.nb_embole_L + out.nb_embole_R;
}
