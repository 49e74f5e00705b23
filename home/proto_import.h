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
// before an entry of the same name is replaced. The file is read once,
// never past the bound of a settings file, and checked whole as its program
// reads it (a protocol as tcddiag, a preset as tcdmonitor); those bytes are
// written in place (whole, or not at all). IMPORT_REFUSED, told in an
// alert, when the file is not an entry of the current mode ("selected file
// is not a protocol !!"), is larger than the bound or damaged (the alert
// names the fault), or could not be written; IMPORT_DECLINED when the
// replacement was not wanted.
ImportResult importProtocol(const char* path);

// Removes what an import killed before its end left in the list folders.
void removeInterruptedImports();
