#include "platform/files/process_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ProcessLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tcd-process-lock-XXXXXX";
    dir_ = mkdtemp(tmpl);
    lock_ = (dir_ / "tmp/program.lock").string();
  }
  void TearDown() override {
    for (pid_t& p : children_)
      if (p > 0) {
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
      }
    fs::remove_all(dir_);
  }
  struct Said {
    platform::ProcessLock got;
    pid_t program;
  };
  // A child that takes the lock, starts `sleep` as a program of its own
  // (its pid into *program), tells what it got, and waits to be killed.
  pid_t holder(platform::ProcessLock* got, pid_t* program) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      Said said{platform::holdProcessLock(lock_), -1};
      // The program is told once it runs: its end of this pipe closes when
      // it starts.
      int started[2];
      if (pipe2(started, O_CLOEXEC) != 0) _exit(1);
      said.program = fork();
      if (said.program == 0) {
        execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
        _exit(127);
      }
      close(started[1]);
      char c;
      while (read(started[0], &c, 1) > 0) {
      }
      if (write(fds[1], &said, sizeof said) != sizeof said) _exit(1);
      for (;;) pause();
    }
    close(fds[1]);
    Said said{platform::ProcessLock::Unavailable, -1};
    const bool read_ok = read(fds[0], &said, sizeof said) == sizeof said;
    close(fds[0]);
    children_.push_back(pid);
    children_.push_back(read_ok ? said.program : -1);
    *got = said.got;
    *program = said.program;
    return pid;
  }
  // What a fresh process gets, without keeping the lock in this one.
  platform::ProcessLock inAnotherProcess() {
    const pid_t pid = fork();
    if (pid == 0) _exit(int(platform::holdProcessLock(lock_)));
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? platform::ProcessLock(WEXITSTATUS(status)) : platform::ProcessLock::Unavailable;
  }

  fs::path dir_;
  std::string lock_;
  std::vector<pid_t> children_;
};

// One process at a time; a holder killed lets go of it, even while a
// program it started still runs; the file it leaves locks nothing.
TEST_F(ProcessLockTest, OneHolderAtATimeAndAKilledOneHoldsNothing) {
  platform::ProcessLock got;
  pid_t program = -1;
  const pid_t first = holder(&got, &program);
  ASSERT_GT(first, 0);
  ASSERT_EQ(got, platform::ProcessLock::Held);
  ASSERT_GT(program, 0);
  EXPECT_EQ(platform::holdProcessLock(lock_), platform::ProcessLock::HeldElsewhere);
  EXPECT_EQ(inAnotherProcess(), platform::ProcessLock::HeldElsewhere);

  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  children_[0] = -1;
  ASSERT_EQ(kill(program, 0), 0) << "the program it started still runs";
  EXPECT_TRUE(fs::exists(lock_));
  EXPECT_EQ(inAnotherProcess(), platform::ProcessLock::Held);
}

TEST_F(ProcessLockTest, ALockFileThatCannotBeMadeIsUnavailable) {
  std::ofstream(dir_ / "tmp") << "a file where the folder should be";
  EXPECT_EQ(platform::holdProcessLock(lock_), platform::ProcessLock::Unavailable);
}

}  // namespace
