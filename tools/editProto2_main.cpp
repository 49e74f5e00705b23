// Stand-in for the protocol editor "/home/editProto2" that tcdhome starts
// and waits for. It logs its command line like child_standin, then:
//   no argument       makes a new protocol: the file "/home/proto/<name>.pro"
//                     (written by make_protocol, one vessel) and the line
//                     "<name>|<file>" appended to "/home/config/listProto";
//                     the name is TCD_EDITPROTO_NAME (default "New protocol")
//   FILE [mode_explorer]  edits nothing: the log shows what was asked
//   TCD_STANDIN_STATUS    the exit status (default 0)
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/devroot.h"
#include "tools/standin_log.h"

extern char** environ;

namespace {

// make_protocol (on the PATH tcdhome gives its children) writes the file.
bool writeProtocol(const std::string& file, const std::string& name) {
  std::string vessel = "MCA,R,2,50";
  char* argv[] = {const_cast<char*>("make_protocol"), const_cast<char*>(file.c_str()),
                  const_cast<char*>(name.c_str()), vessel.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "make_protocol", nullptr, nullptr, argv, environ) != 0) return false;
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(ws) && WEXITSTATUS(ws) == 0;
}

int newProtocol() {
  const char* env = std::getenv("TCD_EDITPROTO_NAME");
  const std::string name = env ? env : "New protocol";
  const std::string file = "/home/proto/" + name + ".pro";
  mkdir(platform::devicePath("/home/proto").c_str(), 0755);
  if (!writeProtocol(file, name)) {
    std::fprintf(stderr, "editProto2: cannot write %s\n", file.c_str());
    return 1;
  }
  FILE* list = std::fopen(platform::devicePath("/home/config/listProto").c_str(), "a");
  if (!list) return 1;
  std::fprintf(list, "%s|%s\n", name.c_str(), file.c_str());
  std::fclose(list);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  logStandInCommandLine(argc, argv);
  int result = argc < 2 ? newProtocol() : 0;
  const char* status = std::getenv("TCD_STANDIN_STATUS");
  return result != 0 ? result : status ? std::atoi(status) : 0;
}
