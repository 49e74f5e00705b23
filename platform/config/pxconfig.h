// Configuration files: the Px calls the programs use for their text settings
// (sections of "key = value" lines). One file is open at a time per thread;
// reads and writes go to it, and PxConfigClose writes the changes back
// through a temporary file renamed into place. Every path is a device path.
//
// Results: 1 for success, 0 for failure (file not opened, key missing or
// unparseable and the default used, value refused). A section argument of
// nullptr means the section selected by PxConfigSection or the iteration.
#pragma once

// Open modes.
constexpr int PXCONFIG_READ = 0;    // read only; fails when the file is missing
constexpr int PXCONFIG_WRITE = 1;   // update; fails when the file is missing
constexpr int PXCONFIG_CREATE = 2;  // update, creating an empty file when missing

// Write formats.
constexpr int PXCONFIG_FMT_BOOL_ON = 1;     // on / off
constexpr int PXCONFIG_FMT_BOOL_YES = 2;    // yes / no
constexpr int PXCONFIG_FMT_BOOL_TRUE = 3;   // true / false
constexpr int PXCONFIG_FMT_INT_DECIMAL = 21;
constexpr int PXCONFIG_FMT_INT_HEX = 22;    // 0x1f
constexpr int PXCONFIG_FMT_STRING = 31;

int PxConfigOpen(const char* cfgname, int mode);
// Writes the changes of an update back; 0 when that failed (message printed).
int PxConfigClose();

// Selects a section for the calls that pass nullptr; 1 when it exists (a
// write to a section that does not exist yet creates it).
int PxConfigSection(const char* section);
// Iterates the sections in file order (each name once) and selects each;
// nullptr after the last. The name stays valid until the next call.
const char* PxConfigFirstSection();
const char* PxConfigNextSection();

// Reads with a default. Strings are cut to maxlen - 1 characters and always
// terminated. Numbers are decimal or 0x hexadecimal; booleans are
// yes/no, on/off, true/false or 1/0 in any case. A value that does not parse
// gives the default and a console message naming the file and line.
int PxConfigReadString(const char* section, const char* entry, const char* dflt, char* value, int maxlen);
int PxConfigReadInt(const char* section, const char* entry, int dflt, int* value);
int PxConfigReadShort(const char* section, const char* entry, short dflt, short* value);
int PxConfigReadBool(const char* section, const char* entry, int dflt, int* value);

// Writes one key; refused (0) on a read-only file or a value, key or section
// name that a line cannot hold (line breaks, '=' in a key, ']' in a section).
int PxConfigWriteString(const char* section, const char* entry, int format, const char* value);
int PxConfigWriteInt(const char* section, const char* entry, int format, int value);
int PxConfigWriteShort(const char* section, const char* entry, int format, short value);
int PxConfigWriteBool(const char* section, const char* entry, int format, int value);
