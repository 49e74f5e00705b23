// Tagged sections of the record files: a 12-byte header naming the section's
// type and the size of its body, so a reader can step over what it does not
// know. The header is written and read at the stream's current position.
#pragma once
#include <cstdint>
#include <cstdio>

struct SectionImg {
  char tag[4];    // "TAG" and a zero byte
  uint32_t type;  // SectionImgType
  uint32_t size;  // bytes of the body that follows
};
static_assert(sizeof(SectionImg) == 12);

// Section types, by the file that holds them (the same number can mean
// different bodies in different files).
enum SectionImgType : uint32_t {
  SECTION_MODE_M = 0x100,          // buffer files: M-mode columns; exam file: user card
  SECTION_SOUND_TRACK = 0x200,     // buffer files: sound-track columns; exam file: protocol header
  SECTION_EVENT_WINDOW = 0x300,    // event buffer file; exam file: snapshot image
  SECTION_SNAPSHOT_TIME = 0x310,   // exam file
  SECTION_IMAGE_JPEG = 0x400,      // archive and exam file: ImageJpeg page
  SECTION_MODE_M_ROWS = 0x500,     // computed-rows buffer file; exam file: vessel list
  SECTION_LETTER = 0x600,          // exam file: report letter
  SECTION_VESSEL_SPECTRUM = 0x700,
  SECTION_VESSEL_MODE_M = 0x800,
  SECTION_VESSEL_SOUND = 0x900,
  SECTION_GLOBAL_COMMENT = 0x1000,
};

// Writes a header; 0, or -1 when a field could not be written whole.
int writeSectionImg(FILE* file, uint32_t type, uint32_t size);

// Reads a header; -1 at the end of the file, on a short read or when the
// first four bytes are not the tag; else 0 with the type and size.
int readSectionImg(FILE* file, uint32_t* type, uint32_t* size);

// Steps over every following complete section and leaves the stream in front
// of the first bytes that are not a complete section (another tag, a
// truncated section, or the end). Returns 0.
int skipImageJpeg(FILE* file);
