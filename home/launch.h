// Starting the examination and test programs on the selected list entry,
// handing the board to them and taking it back when they end.
#pragma once
#include <string>
#include <vector>

#include "platform/gui/photon.h"

// A child's program path and argument vector.
struct ChildCommand {
  std::string path;
  std::vector<std::string> argv;
};

// Every argument is cut to 49 characters.
ChildCommand diagnosticCommand(const char* name, int mode);
ChildCommand monitoringCommand(const char* name, int mode);
ChildCommand testCommand(const char* program, const char* name, int mode);
// The program named by a test configuration (version word with low byte
// 10, then a 50-byte name; "test_compression" otherwise); false when the
// file cannot be read or names no program of "/home".
bool readTestProgramName(const char* configPath, std::string& program);

int on_launchProtocol(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int select_exam(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
int restoreLastExam(PtWidget_t* w, ApInfo_t* info, PtCallbackInfo_t* cb);
// 1 when the child started, -1 when not.
int launchWinDiagnostic(const char* name, int mode);
int launchWinMonitoring(const char* name, int mode);
// 0 when the configuration cannot be read, -1 when the child did not start, else 1.
int launchTestPhysio(const char* name, int mode);
void on_terminateSpawn(void* data, int status);
// Unpacks "<dir>/<base>.tar.gz" of `path` into `directory`; tar's status,
// -1 when it could not run.
int tar_extract(const char* path, const char* directory);

void launchMsgModeReadOnly();
void launchMsgValidUser();
void sendMsgSelectExam();
