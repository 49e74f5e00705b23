// The events of a monitoring: the list record and the detail record of each
// kind (embolus or artefact, index alarm, marker). In memory a record holds a
// reference to its detail; the stored record (16 bytes) keeps a 4-byte slot
// there, written as 0. The detail records are stored as they are laid out.
#pragma once
#include <cstddef>
#include <cstdint>

// Event kinds (`EventRecord::type`).
enum EventType : uint32_t {
  EVENT_ARTEFACT = 0,  // embolus classed as an artefact by the detection
  EVENT_EMBOLE = 1,
  EVENT_ALARM = 2,     // index alarm
  EVENT_MARKER = 3,
};

// One event of the list, in memory.
struct EventRecord {
  uint32_t type;    // EventType
  int32_t time;     // recording column of the event (5-ms units since the recording began)
  uint32_t number;  // sequence number: position in the list and number k of "buffEvent" k
  void* detail;     // EmboleEvent, IndexEvent or MarkerEvent
};

constexpr size_t kEventRecordSize = 16;  // stored form

// Detail of an embolus or artefact (types 0 and 1): the detection's record as
// it stands when the embolus ends.
struct EmboleEvent {
  uint8_t active;            // 1
  uint8_t side;              // 0 right (acquisition unit 0), otherwise left
  uint8_t zero[6];
  int32_t classLow;          // class lower bound, dB
  uint32_t peakDb;           // peak of the emboli curve, dB (integer part)
  float energy;              // sum of the curve over the followed columns
  uint32_t peakColumn;       // ring column of the peak
  uint32_t openedAt;         // val_time_current when the candidate opened
  int32_t columnsFollowed;
  uint8_t embolus;           // class: 1 embolus, 0 artefact (the operator may swap it)
  uint8_t unused[3];
};
static_assert(sizeof(EmboleEvent) == 36);
static_assert(offsetof(EmboleEvent, classLow) == 8 && offsetof(EmboleEvent, peakDb) == 12 &&
              offsetof(EmboleEvent, energy) == 16 && offsetof(EmboleEvent, peakColumn) == 20 &&
              offsetof(EmboleEvent, openedAt) == 24 && offsetof(EmboleEvent, columnsFollowed) == 28 &&
              offsetof(EmboleEvent, embolus) == 32);

// Detail of an index alarm (type 2).
struct IndexEvent {
  uint8_t spectrum;     // 0-3 Doppler spectrum of the trend slot; 255 analog input
  uint8_t entry;        // entry in the live index table or in InputIndexList
  uint8_t unused2[2];
  uint32_t identifier;  // index identifier of the trend slot
  int32_t value;        // index value truncated toward zero
  uint8_t unused12[12];
  int32_t column;       // val_time_current of the alarm
  uint8_t unused28[8];
};
static_assert(sizeof(IndexEvent) == 36);
static_assert(offsetof(IndexEvent, identifier) == 4 && offsetof(IndexEvent, value) == 8 &&
              offsetof(IndexEvent, column) == 24);

constexpr size_t kMarkerLabelSize = 28;  // at most 24 characters and a zero; the rest unused

// Detail of a marker (type 3).
struct MarkerEvent {
  int32_t column;                // val_time_current when the marker key was pressed
  char label[kMarkerLabelSize];  // "---" until the operator chooses a label
};
static_assert(sizeof(MarkerEvent) == 32);
static_assert(offsetof(MarkerEvent, label) == 4);

// Size of the detail record of an event type (0 for an unknown type).
size_t eventDetailSize(uint32_t type);

// An event is an artefact when it is an embolus (type 0 or 1) whose class byte is 0.
bool isArtefact(const EventRecord& ev);

// Stored forms, little-endian, field by field.
void encodeEventRecord(const EventRecord& ev, uint8_t out[kEventRecordSize]);
bool decodeEventRecord(const uint8_t* in, size_t size, EventRecord& ev);  // detail left null
void encodeEmboleEvent(const EmboleEvent& e, uint8_t out[sizeof(EmboleEvent)]);
bool decodeEmboleEvent(const uint8_t* in, size_t size, EmboleEvent& e);
void encodeIndexEvent(const IndexEvent& e, uint8_t out[sizeof(IndexEvent)]);
bool decodeIndexEvent(const uint8_t* in, size_t size, IndexEvent& e);
void encodeMarkerEvent(const MarkerEvent& e, uint8_t out[sizeof(MarkerEvent)]);
bool decodeMarkerEvent(const uint8_t* in, size_t size, MarkerEvent& e);
