#include "monitor/processing/stock_event_queue.h"

#include <cstdio>
#include <cstring>

#include "common/records/event_detail_pool.h"
#include "monitor/state/event_list.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/monitoring_state.h"
#include "platform/kernel/channel.h"

TransportEvent* p_stock_evt_debut = nullptr;
TransportEvent* p_stock_evt_fin = nullptr;
int nb_event_stock = 0;
std::mutex mutex_evt;
RecupLabel recup_label{};
int nb_emb_offline = 0;

namespace {

TransportEvent nodes[kMaxEvents];
bool nodeUsed[kMaxEvents];
int nodesInUse = 0;  // of nodeUsed: asked at every column, never counted there
std::mutex nodeLock;

TransportEvent* newNode() {
  std::lock_guard<std::mutex> guard(nodeLock);
  for (int i = 0; i < kMaxEvents; ++i)
    if (!nodeUsed[i]) {
      nodeUsed[i] = true;
      ++nodesInUse;
      nodes[i] = TransportEvent{};
      return &nodes[i];
    }
  return nullptr;
}

// The queue's lock, except off line where only the GUI thread uses it.
class EvtLock {
 public:
  EvtLock() {
    if (flag_embole != 2) lock_ = std::unique_lock<std::mutex>(mutex_evt);
  }

 private:
  std::unique_lock<std::mutex> lock_;
};

void unlink(TransportEvent* n) {
  if (n->previous) n->previous->next = n->next;
  else p_stock_evt_debut = n->next;
  if (n->next) n->next->previous = n->previous;
  else p_stock_evt_fin = n->previous;
  n->next = n->previous = nullptr;
}

TransportEvent* takeReady() {
  for (TransportEvent* n = p_stock_evt_fin; n; n = n->previous)
    if (n->ready) {
      unlink(n);
      return n;
    }
  return nullptr;
}

void sendPulse(int value) { MsgSendPulse(coid, -1, 0, value); }

void enterOffline(TransportEvent* n) {
  addRecupEventInTabEvent(n);
  freeStockEvent(n);
  ++nb_emb_offline;
}

// The detail of event `number` when that event is a marker, still queued or
// in the list; null otherwise.
EventDetail* markerDetail(int number) {
  if (number < 0 || number >= kMaxEvents) return nullptr;
  if (const EventRecord* e = tab_event[number])
    return e->type == EVENT_MARKER && e->number == uint32_t(number) ? eventDetail(*e) : nullptr;
  EvtLock lock;
  for (TransportEvent* n = p_stock_evt_fin; n; n = n->previous)
    if (n->sequence == uint32_t(number)) return n->type == EVENT_MARKER ? n->payload : nullptr;
  return nullptr;
}

}  // namespace

TransportEvent* createTransportEvent(uint32_t type, const uint32_t* detail) {
  EvtLock lock;
  if (nb_event_stock > kMaxEvents - 1) return nullptr;
  TransportEvent* n = newNode();
  EventDetail* ref = n ? allocEventDetail() : nullptr;
  if (!n || !ref) {
    // Cannot happen while the list and the queue keep within 1000 events.
    std::printf("no free stock event for type %u\n", type);
    if (n) freeStockEvent(n);
    return nullptr;
  }
  EventDetail& d = *ref;
  const size_t size = type == EVENT_MARKER ? sizeof(MarkerEvent) : sizeof(EventDetail);
  if (detail) std::memcpy(&d, detail, size);
  n->type = type;
  if (type <= EVENT_EMBOLE) {
    n->time = d.words[6];
    n->column = d.words[5];
  } else {
    n->time = type == EVENT_ALARM ? d.words[6] : d.words[0];
    n->column = uint32_t(num_colonne);
  }
  n->payload = ref;
  n->age = 0;
  n->ready = 0;
  n->sequence = uint32_t(nb_event_stock);
  ++nb_event_stock;
  return n;
}

void enfileStockEvent(TransportEvent* n) {
  if (!n) return;
  EvtLock lock;
  n->next = nullptr;
  n->previous = p_stock_evt_fin;
  if (p_stock_evt_fin) p_stock_evt_fin->next = n;
  else p_stock_evt_debut = n;
  p_stock_evt_fin = n;
}

TransportEvent* recupStockEvent() {
  EvtLock lock;
  return takeReady();
}

void freeStockEvent(TransportEvent* n) {
  if (!n) return;
  freeEventDetail(n->payload);
  n->payload = nullptr;
  std::lock_guard<std::mutex> guard(nodeLock);
  const long i = n - nodes;
  if (i >= 0 && i < kMaxEvents && nodeUsed[i]) {
    nodeUsed[i] = false;
    --nodesInUse;
  }
}

void scruteTimerEvent() {
  EvtLock lock;
  const uint32_t half = uint32_t(raw_w / 2);
  // Before the ring's first wrap an event's window cannot begin before row
  // 0: one nearer the start reaches further and is saved once the recording
  // got to its end, not with its last columns still empty.
  const bool firstPass = flag_embole != 2 && bufferFill != 1;
  for (TransportEvent* n = p_stock_evt_debut; n;) {
    // Off line the node is taken (and freed) as soon as it is ready.
    TransportEvent* next = n->next;
    const uint32_t due = firstPass && n->column < half ? 2 * half - n->column : half;
    if (!n->ready && ++n->age >= due) {
      n->ready = 1;
      if (flag_embole == 2) saveCurrentDataEvent();
      else sendPulse(-6);
    }
    n = next;
  }
}

void addRecupEventInTabEvent(TransportEvent* n) {
  if (!n || nb_event > kMaxEvents - 1 || n->sequence >= uint32_t(kMaxEvents)) return;
  if (tab_event[n->sequence]) {
    std::printf("event %u already in the list\n", n->sequence);
    return;
  }
  EventRecord* e = createNewEvent();
  if (!e) return;
  e->type = n->type;
  e->time = int32_t(n->time);
  e->number = n->sequence;
  e->detail = n->payload;
  n->payload = nullptr;  // the record keeps it
  tab_event[n->sequence] = e;
  std::printf("num_event = %d, t_event = %d, type_event = %d\t", int(e->number), e->time, int(e->type));
  num_current_event = nb_event;
  ++nb_event;
}

TransportEvent* takeNewestStockEvent() {
  EvtLock lock;
  TransportEvent* n = p_stock_evt_fin;
  if (n) unlink(n);
  return n;
}

void saveCurrentDataEvent() {
  ++nb_emb_offline;
  std::printf(">>> SaveCurrentDataEvent...");
  TransportEvent* n = recupStockEvent();
  if (!n) {
    std::printf("!!!!!!!! recup_event == NULL !!!!!!!");
    return;
  }
  addRecupEventInTabEvent(n);
  freeStockEvent(n);
  std::printf("\t\t\t\t\t--> SaveCurrentDataEvent OK !\n");
}

void drainStockEventsOffline() {
  while (TransportEvent* n = p_stock_evt_debut) {
    unlink(n);
    enterOffline(n);
  }
}

void setLabelMarkerEvent() {
  if (recup_label.flag != 1) return;
  // Written only into the detail its marker holds now, queued or in the
  // list: a remembered detail that went back to the pool may by now be
  // another event's.
  EventDetail* d = markerDetail(recup_label.numEvent);
  if (d && d == recup_label.marker) {
    std::memset(d->marker.label, 0, sizeof d->marker.label);
    std::memcpy(d->marker.label, recup_label.label, kMarkerLabelChars);
    d->marker.label[kMarkerLabelChars - 1] = 0;
  }
  // A label whose marker is gone has nothing left to name: the marker key
  // must not stay refused for it.
  recup_label.flag = 0;
  recup_label.marker = nullptr;
}

void clearStockEvents() {
  EvtLock lock;
  while (TransportEvent* n = p_stock_evt_debut) {
    unlink(n);
    freeStockEvent(n);
  }
  nb_event_stock = 0;
}

int stockEventNodesInUse() {
  std::lock_guard<std::mutex> guard(nodeLock);
  return nodesInUse;
}
