// Import of one list entry from a medium into the current mode's list:
// a diagnostic protocol, a monitoring configuration or a test
// configuration, told apart by the kind byte of the file's version word.
#pragma once

// The kind of an entry file: the low byte of its first 32-bit word (a
// monitoring configuration's 0x12 counts as 2); -1 when the file is
// shorter than that word or cannot be read.
int entryFileKind(const char* path);

// Result of an import.
enum ImportResult { IMPORT_DONE = 0, IMPORT_REFUSED = -1, IMPORT_DECLINED = 1 };

// Imports the file at the device path into the current mode's list, asking
// before an entry of the same name is replaced. IMPORT_REFUSED when the
// file is not an entry of the current mode ("selected file is not a
// protocol !!") or could not be copied; IMPORT_DECLINED when the
// replacement was not wanted.
ImportResult importProtocol(const char* path);
