// The command line that tcdhome passes to tcdmonitor: none for the default
// configuration, else mode (1 preset, 2 monitoring archive, 3 snapshot
// archive), name, and an archive directory taken only with exactly three
// arguments.
#pragma once
#include <cstddef>
#include <string>

enum class StartKind {
  Default,         // no argument
  Preset,          // mode 1 with a name
  Archive,         // mode 2 or 3 with a name
  MissingPreset,   // mode 1 without a name: as a preset file that is absent
  MissingArchive,  // mode 2 or 3 without a name: as an archive that cannot be opened
  UnknownMode,     // any other mode
};

struct StartCommand {
  StartKind kind = StartKind::Default;
  int mode = 0;             // atoi of the first argument
  std::string name;         // preset or archive name, as given
  bool hasDirectory = false;
  std::string directory;    // archive directory (exactly three arguments)
};

StartCommand parseCommandLine(int argc, const char* const* argv);

// Copies src into a fixed buffer of `capacity` bytes, always terminated.
void copyBounded(char* dst, size_t capacity, const char* src);

// Carries out the command line: loads the preset, opens the archive, or
// falls back to the default configuration, setting file_mode, the names and
// the saved states. Returns 0, -1 when the program must end (an archive
// that cannot be opened), or 1 when it ends having nothing to do (a restore
// with nothing to restore, already said).
int applyCommandLine(const StartCommand& command);

// A preset named on the command line that could not be used: its name and
// why, as a user reads it; empty when none was refused. The window's start
// takes it and tells it before the configuration dialog takes its place.
struct RefusedPreset {
  std::string name;
  std::string why;
};
RefusedPreset takeRefusedPreset();
