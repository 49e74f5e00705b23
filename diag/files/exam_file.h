// The examination file (also the crash-restore copy): version word, patient
// card, page images, then tagged sections (user, header, snapshot, vessel
// list, letter, comment). Writers return a failure instead of ending the
// program; readers validate every count and size against the file.
#pragma once
#include <cstdio>
#include <string>

#include "diag/exam/proto_model.h"

enum { SAVE_MODE_RESTORE = -1, SAVE_MODE_EXAM = 2, SAVE_MODE_SNAPSHOT = 3, SAVE_MODE_FULL = 4 };

enum : uint32_t {
  SECTION_EXAM_USER = 0x100,
  SECTION_EXAM_PROTO = 0x200,
  SECTION_EXAM_SNAPSHOT = 0x300,
  SECTION_EXAM_SNAPSHOT_TIME = 0x310,
  SECTION_EXAM_PAGE = 0x400,
  SECTION_EXAM_VESSELS = 0x500,
  SECTION_EXAM_LETTER = 0x600,
  SECTION_EXAM_COMMENT = 0x1000,
};

constexpr int SIZE_GLOBAL_COMMENT = 2000;
extern char str_global_comment[SIZE_GLOBAL_COMMENT];
extern uint32_t real_time_snapshot;

// The page images of the review, written after the patient card except in
// the restore copy: print/ registers its writer at start-up (0, or non-zero
// when the stream failed). Without one the file holds no page images.
void setPageImagesWriter(int (*write)(FILE* stream));

// Writes the examination into an open stream; 0, or 1 when any write (or, in
// full mode, the folder of vessel files) fails.
int saveProtoExam(Exam* exam, FILE* stream, int mode);
// Writes the examination file at a device path through a temporary file,
// synced and renamed into place; the previous file stays on failure.
int saveProtoExamFile(Exam* exam, const std::string& device_path, int mode);
// Reads an examination; nullptr (message printed, naming `file`) when the
// file is malformed: a section cut short or of the wrong size, bytes after or
// between the sections, a setting out of range, a vessel file name that is
// not a plain name.
Exam* loadProtoExam(FILE* stream, const char* file = "examination file");

// Rewrites "/home/RestoreExam/restoreExam.safe"; 0, or -1 when skipped
// (reviewing an archive) or failed.
int saveRestoreProto(Exam* exam);

// Opens the examination file `name` of pathname_exam as proto_Archive; its
// vessel files, when it has a rep_<name> folder, are copied into the review
// folder, which becomes the working set. 0, or -1 when it cannot be read.
int loadArchiveDiag(const char* name);

// The comment section body.
int saveGlobalCommentInFile(FILE* stream);
int loadGlobalCommentInFile(FILE* stream, uint32_t size);
