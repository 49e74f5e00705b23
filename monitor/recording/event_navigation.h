// The event list seen by the operator: index alarms raised once a second,
// the choice of the current event, its window and position, its caption and
// the counters. The list itself is monitor/state/event_list.h.
#pragma once
#include <string>

#include "common/records/device_options.h"
#include "common/records/event_record.h"

// flagDontScrollOnArtefact (device options): 1 = navigation skips artefacts.

// Interrupt thread, once a second while recording with the alarm on: 1 when
// an alarm was raised (or could not be queued), else 0.
int detectAlarmIndex();
// The index alarm last raised (its slot's gate or 255, entry and value).
extern IndexEvent save_alarm;
// The event nearest to val_time_current (num_current_event).
void searchCurrentEvent();
// The event to step to from `index` (backward = 1: towards the start).
int adjustCurrentEvent(int index, int backward);
// Shows the current event: its window, the position, the trends.
void gotoCurrentEvent();
// The current record (null when none); loads its window again.
EventRecord* getInfoEvent();
// Caption text of an event (as shown in PtLabelNameEvent).
std::string eventCaption(const EventRecord& ev);
void showTypeEvent(const EventRecord* ev);
void showModeEvent();
// Switches to the event display at one column per pixel: 0 when the
// recording keeps full spectra, else `value`.
int affSpectreEvent(int unused, int value);
void showNbEvent();
