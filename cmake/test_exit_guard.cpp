// Joins every test program. A test that reaches a function ending the
// process (a program's exit path) would end the run with status 0 and count
// as passed with the rest of its body skipped: turn such an exit into a
// failure. Forked children and death-test children are left alone; they are
// expected to exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

pid_t g_test_pid = 0;  // the process running a test body, 0 between tests
std::string g_test_name;

bool isDeathTestChild() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return args.find("--gtest_internal_run_death_test") != std::string::npos;
}

void onExit() {
  if (g_test_pid == 0 || g_test_pid != getpid()) return;
  std::fprintf(stderr, "\n%s: the process exited inside the test; its remaining checks never ran\n",
               g_test_name.c_str());
  std::fflush(stderr);
  _exit(1);
}

class ExitGuard : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& info) override {
    g_test_name = std::string(info.test_suite_name()) + "." + info.name();
    g_test_pid = getpid();
  }
  void OnTestEnd(const testing::TestInfo&) override { g_test_pid = 0; }
};

struct Install {
  Install() {
    if (isDeathTestChild()) return;
    testing::UnitTest::GetInstance()->listeners().Append(new ExitGuard);
    std::atexit(onExit);
  }
} install;

}  // namespace
