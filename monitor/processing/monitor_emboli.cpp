/*
 * Builds the emboli detector on the column clock, with a sink that turns its events into queued
 * nodes.
 */
#include "monitor/processing/monitor_emboli.h"

#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/monitoring_state.h"
#include "platform/kernel/channel.h"

namespace {

EmboliDetector makeDetector() {
  EmboliDetector d;
  initEmboliDetector(d);
  d.valTimeCurrent = &val_time_current;
  d.sink = queueEmboleEvent;
  return d;
}

}  // namespace

EmboliDetector monitorEmboli = makeDetector();

void queueEmboleEvent(void*, uint32_t type, const EmboleEvent& event) {
  uint32_t words[9];
  static_assert(sizeof words == sizeof event);
  __builtin_memcpy(words, &event, sizeof words);
  TransportEvent* n = createTransportEvent(type, words);
  // Null when the stock count has reached kMaxEvents: the candidate is dropped and no pulse is
  // sent.
  if (!n) return;
  enfileStockEvent(n);
  if (flag_embole != 2) MsgSendPulse(coid, -1, 0, -2);
}
