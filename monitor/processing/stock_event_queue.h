// The stock-event queue: emboli, index alarms and markers go from the
// interrupt thread to the GUI thread. A node is queued at once, ages one
// step per recorded column and is ready when half an event window of
// columns has followed it (pulse -6); the GUI thread then enters it in the
// event list and stores its window. Nodes and their details come from
// static pools of kMaxEvents: a recording never makes more, so making an
// event never fails for want of memory.
//
// `mutex_evt` guards the queue, except during an off-line re-detection
// (flag_embole 2), which runs wholly in the GUI thread.
#pragma once
#include <cstdint>
#include <mutex>

#include "common/records/event_detail_pool.h"

struct TransportEvent {
  uint32_t type;      // 0 artefact, 1 embolus, 2 index alarm, 3 marker
  uint32_t time;      // recording column of the event
  uint32_t column;    // ring column
  uint32_t sequence;  // its number in the event list
  uint32_t age;       // columns since queued
  EventDetail* payload;  // from the event-detail pool; null once the list took it
  uint32_t ready;
  TransportEvent* next;      // newer
  TransportEvent* previous;  // older
};

extern TransportEvent* p_stock_evt_debut;  // oldest
extern TransportEvent* p_stock_evt_fin;    // newest
extern int nb_event_stock;                 // nodes made since the recording began, at most 1000
extern std::mutex mutex_evt;

constexpr int kMarkerLabelChars = 25;  // 24 characters and the terminating zero

// A marker label waiting for its marker (the event numbered numEvent); the
// next pulse of the recording, or its stop, gives it.
struct RecupLabel {
  int flag;
  int numEvent;
  EventDetail* marker;  // the marker's detail when it was queued
  char label[kMarkerLabelChars];
};
extern RecupLabel recup_label;

// A new node with a copy of `detail` (36 bytes, or 32 for a marker), or null
// when 1000 nodes were made.
TransportEvent* createTransportEvent(uint32_t type, const uint32_t* detail);
void enfileStockEvent(TransportEvent* node);
// Removes and returns a ready node (the newest ready one), or null.
TransportEvent* recupStockEvent();
// Returns a node taken from the queue to the pool, with its detail unless
// the event list took it.
void freeStockEvent(TransportEvent* node);
// Ages every node; called for every recorded column.
void scruteTimerEvent();
// Enters a node in the event list (when the list is not full).
void addRecupEventInTabEvent(TransportEvent* node);
// Removes and returns the newest node, ready or not, or null when the queue
// is empty: the end of a recording drains the queue this way.
TransportEvent* takeNewestStockEvent();
// Off line: takes the ready node into the event list at once.
void saveCurrentDataEvent();
// Off line, at the end of the run: the events whose window never completed
// enter the list too (no window is stored off line).
void drainStockEventsOffline();
// Applies a pending marker label to its marker, queued or in the list, and
// clears it; a label whose marker is gone is dropped.
void setLabelMarkerEvent();
// Empties the queue, returning every node and detail (acquisition start).
void clearStockEvents();
// Nodes in use (queued or taken and not freed).
int stockEventNodesInUse();

extern int nb_emb_offline;  // events the off-line run entered
