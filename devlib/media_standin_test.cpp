// The media stand-ins started late, after the test that started them ended
// and removed its device root: they never bring the root back (it stayed
// behind in the temporary folder).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the stand-in under `argv[0]` with TCD_ROOT at `root`; its exit status.
int runStandin(const std::string& root, std::vector<std::string> args) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TCD_ROOT=", 0) != 0) env.push_back(*e);
  env.push_back("TCD_ROOT=" + root);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, TCD_BINARY_DIR "/bin/media_standin", nullptr, nullptr, argv.data(), envp.data()) != 0)
    return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MediaStandins, StartedAfterTheirRootWentTheyLeaveNoRoot) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tcd-standin-gone-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  const std::vector<std::vector<std::string>> runs = {
      {"fs-cifs", "-a", "//host:1.2.3.4:/share", "/network", "login", "password"},
      {"spooler", "-d", "/dev/usbpar0", "-n", "printer"},
      {"ping", "-o", "-w3", "1.2.3.4"},
      {"slay", "-f", "-9", "fs-cifs"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    runStandin(root.string(), args);
    EXPECT_FALSE(std::filesystem::exists(root));
    std::filesystem::remove_all(root);
  }
}

}  // namespace
