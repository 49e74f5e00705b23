/*
 * Keeps the marker labels in memory in step with their list file. Adding and deleting both change
 * a local copy, write it out, and only then take it into listLabel and nb_label_event, so a failed
 * write leaves memory as it was. Reading fills the list the caller passes and leaves
 * nb_label_event for the caller to set.
 */
#include "monitor/recording/event_labels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/archive/atomic_file.h"
#include "common/records/name_field.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

char listLabel[kMaxLabels][kLabelSize];
int nb_label_event = 0;

namespace {

// Longer lines are kept to this many bytes; the rest of the line is skipped.
constexpr size_t kLineBytes = 256;

// One line without its line feed; false at the end of the file.
bool readLine(FILE* f, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    // Set before the line feed test, so an empty line still counts as a line and not as the end of
    // the file.
    any = true;
    if (c == '\n') break;
    if (line.size() < kLineBytes) line.push_back(char(c));
  }
  return any;
}

void printError() { std::printf("error open file fo write label!!!\n"); }

}  // namespace

void copyLabel(char out[kLabelSize], const char* text) { copyNameField(out, kLabelSize, text ? text : ""); }

void presetListLabel(char list[][kLabelSize]) {
  for (int i = 0; i < kMaxLabels; ++i) std::snprintf(list[i], kLabelSize, "%s%d", "EVENT", i);
}

int defaultListLabel(char list[][kLabelSize]) {
  const char* const defaults[] = {"Compress artery", "Release artery", "Inject CO2", "OTHER"};
  for (int i = 0; i < 4; ++i) copyLabel(list[i], defaults[i]);
  return 4;
}

// Returns the announced count, not the number of labels found: "#3" followed by two labels gives 3
// and leaves list[2] untouched, so the caller presets the list first. "#12" is held to 10.
int readListLabelEvent(const char* file, char list[][kLabelSize]) {
  FILE* f = platform::fopenRegularFile(platform::devicePath(file), platform::kMaxSettingsFile);
  if (!f) return -1;
  std::string line;
  int count = 0;
  if (readLine(f, line) && !line.empty() && line[0] == '#') {
    count = std::atoi(line.c_str() + 1);
    if (count > kMaxLabels) count = kMaxLabels;
    if (count < 0) count = 0;
    int read = 0;
    while (read < count && readLine(f, line)) {
      // A stray line is skipped without using up an entry.
      if (line.empty() || line[0] != '#') continue;
      copyLabel(list[read++], line.c_str() + 1);
    }
  }
  std::fclose(f);
  return count;
}

bool writeListLabelFile(const char* file, const char list[][kLabelSize], int count) {
  AtomicFile out(platform::devicePath(file));
  if (!out.open()) {
    printError();
    return false;
  }
  bool ok = std::fprintf(out.stream(), "%s%d\n", "#", count) > 0;
  for (int i = 0; i < count && ok; ++i) ok = std::fprintf(out.stream(), "%s%s\n", "#", list[i]) > 0;
  if (!ok) {
    out.abandon();
    printError();
    return false;
  }
  if (!out.commit()) {
    printError();
    return false;
  }
  return true;
}

bool writeNewLabelEvent(const char* file, const char* text, int count) {
  // The count is the new total and also picks the entry: 3 fills next[2]. The range check keeps
  // that index inside the array.
  if (count < 1 || count > kMaxLabels) return false;
  std::printf("+++ writeNewLabelEvent +++\n");
  char next[kMaxLabels][kLabelSize];
  std::memcpy(next, listLabel, sizeof next);
  copyLabel(next[count - 1], text);
  if (!writeListLabelFile(file, next, count)) return false;
  std::memcpy(listLabel, next, sizeof next);
  nb_label_event = count;
  return true;
}

bool deleteCurrentLabelEvent(const char* file, int index) {
  std::printf("--- DeleteCurrentLabelEvent ---\n");
  if (nb_label_event < 1 || index < 0 || index >= nb_label_event) return false;
  char next[kMaxLabels][kLabelSize];
  std::memcpy(next, listLabel, sizeof next);
  // Deleting index 1 of 3 copies entry 2 over entry 1; the old last slot keeps its text but lies
  // beyond the new count.
  for (int i = index; i < nb_label_event - 1; ++i) std::memcpy(next[i], next[i + 1], kLabelSize);
  if (!writeListLabelFile(file, next, nb_label_event - 1)) return false;
  std::memcpy(listLabel, next, sizeof next);
  nb_label_event -= 1;
  return true;
}
