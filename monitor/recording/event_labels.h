// The marker labels the operator chooses from: the list file
// "/home/config/listEvent.txt" ("#" and the count on the first line, then
// "#" and one label a line), read into the ten fixed entries of listLabel
// and always rewritten whole.
#pragma once

constexpr int kMaxLabels = 10;
constexpr int kLabelSize = 25;  // 24 bytes of text and the terminating zero
constexpr const char* kLabelFile = "/home/config/listEvent.txt";

extern char listLabel[kMaxLabels][kLabelSize];
extern int nb_label_event;

// Every entry back to its preset "EVENT<position>".
void presetListLabel(char list[][kLabelSize]);
// The four labels offered when there is no list file.
int defaultListLabel(char list[][kLabelSize]);
// Reads the file (a device path) into `list`: the announced count (at most
// 10, 0 without the leading "#"), each entry the file fills cut to 24 bytes
// on a character boundary; -1 when the file cannot be opened.
int readListLabelEvent(const char* file, char list[][kLabelSize]);
// Writes `count` entries of `list` as the whole file, through a temporary
// file renamed over it: false (the old file untouched) on failure.
bool writeListLabelFile(const char* file, const char list[][kLabelSize], int count);
// Adds `text` as entry `count` - 1 and writes the list: on success the entry
// and nb_label_event take the new values; on failure nothing changes.
bool writeNewLabelEvent(const char* file, const char* text, int count);
// Removes entry `index` (0-based) and writes the list: on success the later
// entries move up and nb_label_event drops by one; on failure nothing changes.
bool deleteCurrentLabelEvent(const char* file, int index);
// `text` cut to at most 24 bytes on a character boundary, into `out`.
void copyLabel(char out[kLabelSize], const char* text);
