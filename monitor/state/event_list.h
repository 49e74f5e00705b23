// The monitoring's event list: one 16-byte record per event, in order of
// sequence number, with its detail in the event-detail pool. Records come
// from a static pool of kMaxEvents.
#pragma once
#include "common/records/event_detail_pool.h"

extern EventRecord* tab_event[kMaxEvents];
extern int nb_event;           // events in the list
extern int num_current_event;  // current event, 0-based

// A zeroed record, or null when every record is in use.
EventRecord* createNewEvent();
// Frees a record and its detail.
void deleteEvent(EventRecord* e);
// Frees every record of the list and its detail; nb_event and
// num_current_event become 0.
void clearEventList();
// True when the list holds an embolus or an artefact.
bool eventListHoldsEmboli();
// Frees the emboli and artefacts of the list; the other events close up in
// their order and keep their numbers. num_current_event becomes 0.
void dropEmboliFromList();
