#include "platform/proc/pt_spawn.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/devroot.h"
#include "platform/gui/gui_internal.h"

#ifndef TCD_TOOLS_DIR
#define TCD_TOOLS_DIR ""
#endif

extern char** environ;

namespace {

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

std::string parentOf(const std::string& p) {
  size_t s = p.find_last_of('/');
  return s == std::string::npos || s == 0 ? "/" : p.substr(0, s);
}

// The device root's program folders: first on the children's PATH, and
// searched first for a bare program name.
const char* const kDeviceProgramDirs[] = {"/usr/bin", "/bin"};

// The child's environment: the parent's, with the device root's program
// folders and the stand-in tools first on PATH.
std::vector<std::string> childEnvironment(const char* const* env) {
  std::vector<std::string> out;
  for (char* const* e = env ? const_cast<char* const*>(env) : environ; e && *e; ++e) out.push_back(*e);
  std::string extra;
  for (const char* dir : kDeviceProgramDirs) extra += platform::devicePath(dir) + ":";
  extra.pop_back();
  if (*TCD_TOOLS_DIR) extra += std::string(":") + TCD_TOOLS_DIR;
  bool found = false;
  for (auto& v : out)
    if (v.rfind("PATH=", 0) == 0) {
      v = "PATH=" + extra + ":" + v.substr(5);
      found = true;
    }
  if (!found) out.push_back("PATH=" + extra + ":/usr/bin:/bin");
  return out;
}

std::vector<char*> pointers(std::vector<std::string>& v) {
  std::vector<char*> p;
  for (auto& s : v) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

int statusOf(int ws) {
  if (WIFEXITED(ws)) return WEXITSTATUS(ws);
  if (WIFSIGNALED(ws)) return 128 + WTERMSIG(ws);
  return -1;
}

// A bare program name: the device root's program folders, then the
// stand-in tools, then the host's PATH (the child's own PATH is not the one
// searched for the program itself).
std::string onDevicePath(const std::string& name) {
  for (const char* dir : kDeviceProgramDirs) {
    std::string p = platform::devicePath(std::string(dir) + "/" + name);
    if (exists(p)) return p;
  }
  if (*TCD_TOOLS_DIR && exists(std::string(TCD_TOOLS_DIR) + "/" + name)) return std::string(TCD_TOOLS_DIR) + "/" + name;
  return name;
}

pid_t start(const char* cmd, const char* const* argv, const char* const* env) {
  if (!cmd) return -1;
  std::string path = platform::programPath(cmd);
  if (path.find('/') == std::string::npos) path = onDevicePath(path);
  std::vector<std::string> args;
  if (argv)
    for (const char* const* a = argv; *a; ++a) args.push_back(*a);
  if (args.empty()) args.push_back(cmd);
  auto envs = childEnvironment(env);
  auto argp = pointers(args);
  auto envp = pointers(envs);
  pid_t pid = -1;
  int rc = path.find('/') == std::string::npos
               ? posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argp.data(), envp.data())
               : posix_spawn(&pid, path.c_str(), nullptr, nullptr, argp.data(), envp.data());
  return rc == 0 ? pid : -1;
}

// The children that still run, each until its reaper has waited for it.
struct RunningChildren {
  std::mutex m;
  std::condition_variable ended;
  std::set<pid_t> pids;
};

// Never destroyed: the reapers are detached and may outlive main.
RunningChildren& runningChildren() {
  static RunningChildren* children = new RunningChildren;
  return *children;
}

// Waits for the child on its own thread and hands the status to `done`.
void reap(pid_t pid, std::function<void(int)> done) {
  {
    std::lock_guard<std::mutex> lock(runningChildren().m);
    runningChildren().pids.insert(pid);
  }
  std::thread([pid, done = std::move(done)] {
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    {
      RunningChildren& c = runningChildren();
      std::lock_guard<std::mutex> lock(c.m);
      c.pids.erase(pid);
      c.ended.notify_all();
    }
    done(statusOf(ws));
  }).detach();
}

}  // namespace

namespace platform {

std::string programPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string mapped = devicePath(path);
  return exists(mapped) || !exists(path) ? mapped : path;
}

int system(const char* command) {
  if (!command) return ::system(nullptr);
  std::string out;
  // Word by word: absolute paths go to the device root when it holds them
  // or their folder; redirections keep their operator.
  std::string text = command;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '/' && (i == 0 || strchr(" \t<>|;=&'\"", text[i - 1]))) {
      size_t j = i;
      while (j < text.size() && !strchr(" \t<>|;&'\"", text[j])) ++j;
      std::string p = text.substr(i, j - i);
      std::string mapped = devicePath(p);
      bool use = exists(mapped) || (!exists(p) && exists(parentOf(mapped)));
      out += use ? mapped : p;
      i = j;
    } else {
      out += text[i++];
    }
  }
  auto envs = childEnvironment(nullptr);
  std::vector<std::string> args = {"sh", "-c", out};
  auto argp = pointers(args);
  auto envp = pointers(envs);
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argp.data(), envp.data()) != 0) return -1;
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  return ws;
}

void endChildren(int grace_ms) {
  RunningChildren& c = runningChildren();
  std::unique_lock<std::mutex> lock(c.m);
  const auto none = [&c] { return c.pids.empty(); };
  if (c.ended.wait_for(lock, std::chrono::milliseconds(grace_ms), none)) return;
  for (const pid_t pid : c.pids) kill(pid, SIGTERM);
  c.ended.wait_for(lock, std::chrono::milliseconds(grace_ms), none);
}

}  // namespace platform

int PtSpawn(const char* cmd, const char* const* argv, const char* const* env, const PtSpawnOptions_t*,
            PtSpawnCbF_t cb, void* data, PtSpawnCbId_t** csp) {
  if (csp) *csp = nullptr;
  pid_t pid = start(cmd, argv, env);
  if (pid < 0) return -1;
  reap(pid, [cb, data](int status) {
    if (cb) gui::post([cb, data, status] { cb(data, status); });
  });
  return pid;
}

int PtSpawnWait(const char* cmd, const char* const* argv, const char* const* env, const PtSpawnOptions_t*,
                pid_t* pidp) {
  pid_t pid = start(cmd, argv, env);
  if (pidp) *pidp = pid;
  if (pid < 0) return -1;
  auto status = std::make_shared<std::atomic<int>>(INT32_MIN);
  reap(pid, [status](int s) {
    status->store(s);
    gui::wakeLoop();
  });
  if (gui::lockHeld()) {
    gui::modalLoop([&] { return status->load() != INT32_MIN; });
  } else {
    while (status->load() == INT32_MIN) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status->load();
}

int spawnv(int mode, const char* path, char* const argv[]) {
  pid_t pid = start(path, const_cast<const char* const*>(argv), nullptr);
  if (pid < 0) return -1;
  if (mode == P_WAIT) {
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    return statusOf(ws);
  }
  reap(pid, [](int) {});
  return pid;
}
