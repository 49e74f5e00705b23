// Child processes. Device program paths ("/home/fiche_patient",
// "/usr/sbin/spooler") are looked up in the device root first, so tests and
// the demo put stand-ins there; host tools ("/bin/cp") are used when the
// root has none. A bare name is looked up in the root, then among the
// stand-in tools (build/bin); children find those tools on their PATH.
#pragma once
#include <sys/types.h>

#include <string>

struct PtSpawnOptions_t {
  int flags;
};
using PtSpawnCbF_t = void (*)(void* data, int status);
struct PtSpawnCbId_t;

// Starts the program without waiting; `cb` runs on the GUI thread with the
// child's exit status when it ends (also from inside PtBkgdHandlerProcess).
// Returns the child's pid, or -1 when it cannot start.
int PtSpawn(const char* cmd, const char* const* argv, const char* const* env, const PtSpawnOptions_t* opt,
            PtSpawnCbF_t cb, void* data, PtSpawnCbId_t** csp);
// Starts the program and waits for it, keeping the windows alive; -1 when
// it cannot start, else its exit status.
int PtSpawnWait(const char* cmd, const char* const* argv, const char* const* env, const PtSpawnOptions_t* opt,
                pid_t* pidp);

constexpr int P_WAIT = 0;
constexpr int P_NOWAIT = 1;
constexpr int P_NOWAITO = 3;
// P_WAIT: the exit status (-1 when it cannot start); otherwise the pid.
int spawnv(int mode, const char* path, char* const argv[]);

namespace platform {

// Where a program path runs from (device root stand-in or host program).
std::string programPath(const std::string& path);
// The shell command with its absolute device paths mapped into the device
// root (host paths the root does not hold are kept); result as system().
int system(const char* command);
// For a program that ends for good: waits up to grace_ms for the children
// it started without waiting for them (PtSpawn, PtSpawnWait, spawnv) that
// still run; those left are asked to end (SIGTERM) and waited for as long
// again. The program then ends with its children, not before them.
void endChildren(int grace_ms);

}  // namespace platform
