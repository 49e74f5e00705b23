/*
 * Encodes each kind of event record, looks at chosen bytes, and decodes them again into a zeroed
 * record. It then checks how an event is judged an artefact and how the detail size follows from
 * the type. Both tests work on local values only, so neither needs a file or the other test.
 */
#include "common/records/event_record.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(EventRecord, StoredFormsRoundTripAtTheirOffsets) {
  // The made-up detail address is not zero, so the check of bytes 12 to 15 shows that no part of
  // the pointer is stored.
  EventRecord ev{EVENT_MARKER, 123456, 7, reinterpret_cast<void*>(0x1234)};
  uint8_t b[kEventRecordSize];
  encodeEventRecord(ev, b);
  EXPECT_EQ(b[0], 3);
  // 123456 is 0x01E240: bytes 4 to 6 hold 40 E2 01, and byte 7 is zero.
  EXPECT_EQ(b[4] | b[5] << 8 | b[6] << 16, 123456);
  EXPECT_EQ(b[8], 7);
  EXPECT_EQ(b[12] | b[13] | b[14] | b[15], 0);  // the detail slot is written as 0
  EventRecord back{};
  ASSERT_TRUE(decodeEventRecord(b, sizeof b, back));
  EXPECT_EQ(back.type, 3u);
  EXPECT_EQ(back.time, 123456);
  EXPECT_EQ(back.number, 7u);
  EXPECT_EQ(back.detail, nullptr);
  EXPECT_FALSE(decodeEventRecord(b, sizeof b - 1, back));

  EmboleEvent e{};
  e.active = 1;
  e.side = 1;
  e.classLow = -3;
  e.peakDb = 27;
  e.energy = 12.5f;
  e.peakColumn = 4000;
  e.openedAt = 99999;
  e.columnsFollowed = 14;
  e.embolus = 1;
  uint8_t eb[sizeof(EmboleEvent)];
  encodeEmboleEvent(e, eb);
  EXPECT_EQ(std::memcmp(eb, &e, sizeof e), 0);  // little-endian host: same bytes as the struct
  EmboleEvent eback{};
  ASSERT_TRUE(decodeEmboleEvent(eb, sizeof eb, eback));
  EXPECT_EQ(std::memcmp(&eback, &e, sizeof e), 0);

  IndexEvent i{};
  i.spectrum = 255;
  i.entry = 2;
  i.identifier = 17;
  i.value = -4;
  i.column = 800;
  uint8_t ib[sizeof(IndexEvent)];
  encodeIndexEvent(i, ib);
  EXPECT_EQ(ib[4], 17);
  // 800 is 0x0320, stored as 20 03.
  EXPECT_EQ(ib[24] | ib[25] << 8, 800);
  IndexEvent iback{};
  ASSERT_TRUE(decodeIndexEvent(ib, sizeof ib, iback));
  EXPECT_EQ(iback.identifier, 17u);
  EXPECT_EQ(iback.value, -4);
  EXPECT_EQ(iback.column, 800);

  // A label that fills its field is cut to keep the terminating zero.
  MarkerEvent m{};
  m.column = 5;
  // The source label has no zero at all: 28 bytes go in and 27 characters must come out.
  std::memset(m.label, 'x', sizeof m.label);
  uint8_t mb[sizeof(MarkerEvent)];
  encodeMarkerEvent(m, mb);
  MarkerEvent mback{};
  ASSERT_TRUE(decodeMarkerEvent(mb, sizeof mb, mback));
  EXPECT_EQ(std::strlen(mback.label), kMarkerLabelSize - 1);
  EXPECT_EQ(mback.column, 5);
}

TEST(EventRecord, ArtefactIsAnEmbolusOfClassZero) {
  EmboleEvent e{};
  EventRecord ev{EVENT_EMBOLE, 0, 0, &e};
  EXPECT_TRUE(isArtefact(ev));
  e.embolus = 1;
  EXPECT_FALSE(isArtefact(ev));
  ev.type = EVENT_ARTEFACT;
  EXPECT_FALSE(isArtefact(ev));  // the class byte decides, not the type
  // For a marker the class byte must not be looked at, even when it is 0.
  ev.type = EVENT_MARKER;
  e.embolus = 0;
  EXPECT_FALSE(isArtefact(ev));
  EXPECT_EQ(eventDetailSize(EVENT_ALARM), 36u);
  EXPECT_EQ(eventDetailSize(EVENT_MARKER), 32u);
  EXPECT_EQ(eventDetailSize(9), 0u);
}
