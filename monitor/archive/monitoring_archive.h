// Monitoring archives of tcdmonitor: names, saving (with the buffer
// directory and the exam index), the crash-restore rewrite and reading an
// archive into the program at start-up.
#pragma once
#include <cstdio>
#include <vector>

#include "common/archive/archive_file.h"

#include "monitor/preview/snapshot_capture.h"  // the picture a snapshot archive keeps
#include "monitor/state/archive_state.h"

// New names "monit%y%m%d_%H%M%S" (type 2) or "event%y%m%d_%H%M%S" (type 3).
char* getNewNameArchiveMonitoring(int type);
// The name a save of `type` uses now (newly allocated; free it).
char* getNameArchiveMonitoring(int type);

// Archive contents as the globals stand; `name` is the archive's name.
ArchiveMonitoring gatherArchive(int type, const char* name);

// The event list as an archive holds it, and the list made again from it
// (the records and details anew).
std::vector<ArchiveEvent> gatherArchiveEvents();
void applyArchiveEvents(const std::vector<ArchiveEvent>& events);

// Writes the archive of the globals into `file`, then, for a type-2 save
// of a live or restored recording under a new name, makes the buffer
// directory and moves the buffer files into it. 0 written, 1 after a failed
// write, -1 when the directory or the move failed. `moved` tells the caller
// that the files were moved (and must go back if the file cannot be kept).
int createArchiveMonitoring(FILE* file, int type, const char* name, bool* moved = nullptr);

// The write-error alert: the monitoring could not be written to the disk
// and stays as it is (a failed save, or files the stop could not write).
void launchMsgErrorSave();

// Saves the monitoring (2) or the snapshot (3) as an archive in
// pathname_exam, written whole; 1 saved, -1 not saved (state unchanged).
// The caller has checked that the patient and user cards are filled.
int saveMonitoring(int type);
// Rewrites "<examdir>/saveMonitoring" whole; the previous copy stays when
// the rewrite fails. 0, or -1 (reported, the recording goes on).
int saveCurrentMonitoringInFile();
// Reads an archive into the globals; 0, or 1 when it is malformed.
int readArchiveMonitoring(FILE* file);

// Runs "/bin/cp -f" (-Rf for a folder) and waits; its exit status, or -1
// when the source does not exist.
int copyFile(const char* source, const char* destination);
