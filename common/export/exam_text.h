// Texts of an examination's duration, start time and date for the export
// files and the preview page. Each result is a new 22-byte string that the
// caller frees (free()).
#pragma once

// "%02d:%02d:%02d" hours, minutes, seconds.
char* getStringDurationExam(int seconds);
// "%02d:%02d:%02d" of an HHMMSS number.
char* getStringTimeExam(int hhmmss);
// "%02d/%02d/%d - " of a YYYYMMDD number: month, day, year when ABLANG is
// exactly "en_US", else day, month, year.
char* getStringDateExam(int yyyymmdd);
