#include "devlib/media_watchdog.h"

#include <cstdio>
#include <string>

#include "devlib/media_drivers.h"
#include "devlib/media_timing.h"
#include "devlib/timed_access.h"
#include "platform/kernel/thread.h"

pthread_mutex_t mutexDriverLib = PTHREAD_MUTEX_INITIALIZER;
int copyStatusLib = 1;
int retControlLib = 0;
int typeWatchDogMedia = MEDIA_LOCAL;

namespace {

constexpr int kWatchdogPriority = 24;

bool operationFinished() {
  pthread_mutex_lock(&mutexDriverLib);
  const int done = copyStatusLib;
  pthread_mutex_unlock(&mutexDriverLib);
  return done != 0;
}

void setOperationFinished() {
  pthread_mutex_lock(&mutexDriverLib);
  copyStatusLib = 1;
  pthread_mutex_unlock(&mutexDriverLib);
}

// A running watchdog over one media path; `started` is false for a local
// medium, or when the thread could not be created (the operation then runs
// unwatched).
struct Watchdog {
  std::string path;
  pthread_t thread{};
  bool started = false;
};

void startWatchdog(Watchdog& dog, int type) {
  pthread_mutex_lock(&mutexDriverLib);
  copyStatusLib = 0;
  pthread_mutex_unlock(&mutexDriverLib);
  typeWatchDogMedia = type;
  if (type == MEDIA_LOCAL) return;
  if (platform::createThread(&dog.thread, kWatchdogPriority, controlDriverNet, dog.path.data()) != 0) {
    std::perror("error pthread_create");
    return;
  }
  dog.started = true;
}

// Ends the watch: 0 the medium stayed fine, -1 the join failed, -2 the
// medium was found blocked.
int stopWatchdog(Watchdog& dog) {
  setOperationFinished();
  if (!dog.started) return 0;
  if (pthread_join(dog.thread, nullptr) != 0) {
    std::perror("error pthread_join");
    return -1;
  }
  std::puts("Thread control termine");
  if (retControlLib != 0) {
    std::puts("Driver no OK");
    return -2;
  }
  std::puts("Driver OK");
  return 0;
}

std::string folderOf(const char* file) {
  const std::string path = file ? file : "";
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void* controlDriverNet(void* arg) {
  const char* path = static_cast<const char*>(arg);
  std::puts("control driver Net");
  retControlLib = 0;
  while (!operationFinished()) {
    const int r = acessTimeOut(path);
    if (r == -1) {
      std::printf("erreur acess %s\n", path);
      return nullptr;
    }
    if (r == -2) {
      retControlLib = -1;
      std::printf("erreur bloquante acess %s\n", path);
      if (typeWatchDogMedia == MEDIA_NETWORK)
        killDriverNet();
      else
        killRestartDriverUSB();
      return nullptr;
    }
    mediaDelay(200);
  }
  return nullptr;
}

int fctTimedOut(int (*function)(const char*), const char* argument, const char* mediaPath, int type) {
  std::printf("path_media=%s        %s\n", mediaPath ? mediaPath : "", argument ? argument : "");
  Watchdog dog;
  dog.path = mediaPath ? mediaPath : "";
  startWatchdog(dog, type);
  const int result = function(argument);
  return stopWatchdog(dog) == 0 ? result : -1;
}

int saveFileExportTimedOut(int (*copy)(const char*, int), const char* filePath, int argument, int type) {
  Watchdog dog;
  dog.path = folderOf(filePath);
  startWatchdog(dog, type);
  const int result = copy(filePath, argument);
  // The watchdog is joined on every path: one left running could see the
  // next operation's copyStatusLib and write its verdict late.
  const int watch = stopWatchdog(dog);
  if (result != 0) {
    std::puts("error copy file dialog export");
    return result;
  }
  return watch;
}
