/*
 * Converts event records and their three kinds of detail to and from fixed little-endian layouts.
 * Each encoder and its decoder must agree on every offset. A record is stored apart from its
 * detail, and eventDetailSize tells from the type how many bytes the detail takes.
 */
#include "common/records/event_record.h"

#include <cstring>

#include "common/records/byte_codec.h"

using namespace records;

// Artefacts and emboli share one layout; 0 means that the type has no detail.
size_t eventDetailSize(uint32_t type) {
  switch (type) {
    case EVENT_ARTEFACT:
    case EVENT_EMBOLE: return sizeof(EmboleEvent);
    case EVENT_ALARM: return sizeof(IndexEvent);
    case EVENT_MARKER: return sizeof(MarkerEvent);
    default: return 0;
  }
}

// The type is tested before the cast because alarm and marker details have other layouts. The
// embolus field decides, not the type.
bool isArtefact(const EventRecord& ev) {
  if (ev.type > EVENT_EMBOLE || ev.detail == nullptr) return false;
  return static_cast<const EmboleEvent*>(ev.detail)->embolus == 0;
}

void encodeEventRecord(const EventRecord& ev, uint8_t out[kEventRecordSize]) {
  putU32(out, 0, ev.type);
  putU32(out, 4, uint32_t(ev.time));
  putU32(out, 8, ev.number);
  putU32(out, 12, 0);  // the detail reference is not stored
}

// Longer input is accepted and the excess ignored; on failure ev is left untouched.
bool decodeEventRecord(const uint8_t* in, size_t size, EventRecord& ev) {
  if (in == nullptr || size < kEventRecordSize) return false;
  ev.type = getU32(in, 0);
  ev.time = int32_t(getU32(in, 4));
  ev.number = getU32(in, 8);
  // A pointer has no meaning once stored, so a decoded record starts without a detail.
  ev.detail = nullptr;
  return true;
}

void encodeEmboleEvent(const EmboleEvent& e, uint8_t out[sizeof(EmboleEvent)]) {
  // Bytes 2 to 7 and those after 32 belong to no field; clearing them makes equal events encode to
  // equal bytes.
  std::memset(out, 0, sizeof(EmboleEvent));
  putU8(out, 0, e.active);
  putU8(out, 1, e.side);
  // Signed values travel as their 32-bit pattern: -1 is stored as four 0xFF bytes and the
  // decoder's cast restores it.
  putU32(out, 8, uint32_t(e.classLow));
  putU32(out, 12, e.peakDb);
  putF32(out, 16, e.energy);
  putU32(out, 20, e.peakColumn);
  putU32(out, 24, e.openedAt);
  putU32(out, 28, uint32_t(e.columnsFollowed));
  putU8(out, 32, e.embolus);
}

bool decodeEmboleEvent(const uint8_t* in, size_t size, EmboleEvent& e) {
  if (in == nullptr || size < sizeof(EmboleEvent)) return false;
  e = EmboleEvent{};
  e.active = getU8(in, 0);
  e.side = getU8(in, 1);
  e.classLow = int32_t(getU32(in, 8));
  e.peakDb = getU32(in, 12);
  e.energy = getF32(in, 16);
  e.peakColumn = getU32(in, 20);
  e.openedAt = getU32(in, 24);
  e.columnsFollowed = int32_t(getU32(in, 28));
  e.embolus = getU8(in, 32);
  return true;
}

void encodeIndexEvent(const IndexEvent& e, uint8_t out[sizeof(IndexEvent)]) {
  std::memset(out, 0, sizeof(IndexEvent));
  putU8(out, 0, e.spectrum);
  putU8(out, 1, e.entry);
  putU32(out, 4, e.identifier);
  putU32(out, 8, uint32_t(e.value));
  // The column sits at 24, so bytes 12 to 23 stay zero.
  putU32(out, 24, uint32_t(e.column));
}

bool decodeIndexEvent(const uint8_t* in, size_t size, IndexEvent& e) {
  if (in == nullptr || size < sizeof(IndexEvent)) return false;
  e = IndexEvent{};
  e.spectrum = getU8(in, 0);
  e.entry = getU8(in, 1);
  e.identifier = getU32(in, 4);
  e.value = int32_t(getU32(in, 8));
  e.column = int32_t(getU32(in, 24));
  return true;
}

void encodeMarkerEvent(const MarkerEvent& e, uint8_t out[sizeof(MarkerEvent)]) {
  std::memset(out, 0, sizeof(MarkerEvent));
  putU32(out, 0, uint32_t(e.column));
  // The label is kept zero-terminated within its field.
  const size_t n = fieldLength(e.label, kMarkerLabelSize - 1);
  putBytes(out, 4, e.label, n);
}

bool decodeMarkerEvent(const uint8_t* in, size_t size, MarkerEvent& e) {
  if (in == nullptr || size < sizeof(MarkerEvent)) return false;
  e = MarkerEvent{};
  e.column = int32_t(getU32(in, 0));
  // The same limit as in the encoder: a stored label without a zero is cut one byte short, and the
  // cleared record supplies the terminator.
  const size_t n = fieldLength(reinterpret_cast<const char*>(in + 4), kMarkerLabelSize - 1);
  getBytes(in, 4, e.label, n);
  return true;
}
