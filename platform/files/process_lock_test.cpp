#include "platform/files/process_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kLock = "/tmp/program.lock";

std::string folderListing(const fs::path& dir) {
  std::string text;
  for (const auto& e : fs::recursive_directory_iterator(dir)) text += e.path().string() + "\n";
  return text;
}

class ProcessLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char root[] = "/tmp/tcd-process-lock-XXXXXX";
    dir_ = mkdtemp(root);
    char outside[] = "/tmp/tcd-process-lock-outside-XXXXXX";
    outside_ = mkdtemp(outside);
    lock_ = dir_ / "tmp/program.lock";
  }
  void TearDown() override {
    for (pid_t& p : children_)
      if (p > 0) {
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
      }
    for (const fs::path& d : {dir_, outside_}) {
      writable(d);
      fs::remove_all(d);
    }
  }
  static void writable(const fs::path& dir) {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // Every process may pass through, none but root may write.
  static void readOnly(const fs::path& dir) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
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
      Said said{platform::holdProcessLock(dir_, kLock).state, -1};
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
  // What a fresh process gets, without keeping the lock in this one;
  // `unprivileged`: a process that writes only where the permissions let it.
  platform::ProcessLockOutcome inAnotherProcess(bool unprivileged = false) {
    int fds[2];
    if (pipe(fds) != 0) return {platform::ProcessLock::Unusable, "", "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
      const platform::ProcessLockOutcome got = platform::holdProcessLock(dir_, kLock);
      const std::string said = std::to_string(int(got.state)) + "\n" + got.where + "\n" + got.why + "\n";
      const bool told = write(fds[1], said.data(), said.size()) == ssize_t(said.size());
      _exit(told ? 0 : 1);
    }
    close(fds[1]);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    std::istringstream in(said);
    std::string state;
    platform::ProcessLockOutcome got{platform::ProcessLock::Unusable, "", "no answer"};
    if (std::getline(in, state) && std::getline(in, got.where) && std::getline(in, got.why))
      got.state = platform::ProcessLock(std::stoi(state));
    return got;
  }

  fs::path dir_, outside_, lock_;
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
  EXPECT_EQ(platform::holdProcessLock(dir_, kLock).state, platform::ProcessLock::HeldElsewhere);
  EXPECT_EQ(inAnotherProcess().state, platform::ProcessLock::HeldElsewhere);

  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  children_[0] = -1;
  ASSERT_EQ(kill(program, 0), 0) << "the program it started still runs";
  EXPECT_TRUE(fs::exists(lock_));
  EXPECT_EQ(inAnotherProcess().state, platform::ProcessLock::Held);
}

// A damaged root gives no lock that could be trusted: each damage is told
// by where it is and why, no link is followed, and nothing is made or
// changed outside the root.
TEST_F(ProcessLockTest, ADamagedRootIsUnusableAndNothingOutsideItIsMadeOrChanged) {
  const fs::path tmp = dir_ / "tmp";
  const fs::path victim = outside_ / "victim";
  struct Case {
    const char* damage;
    std::function<void()> make;
    const char* where;
    const char* why;
  } cases[] = {
      {"a file in place of /tmp", [&] { std::ofstream(tmp) << "a file"; }, "/tmp", "not a directory"},
      {"/tmp a link to a folder outside", [&] { fs::create_directory_symlink(outside_, tmp); }, "/tmp",
       "a symbolic link, which the lock never follows"},
      {"/tmp a link to a folder inside the root",
       [&] {
         fs::create_directories(dir_ / "var/tmp");
         fs::create_directory_symlink(dir_ / "var/tmp", tmp);
       },
       "/tmp", "a symbolic link, which the lock never follows"},
      {"the lock a link loop", [&] { fs::create_symlink("program.lock", lock_); }, kLock,
       "a symbolic link, which the lock never follows"},
      {"the lock a link to a file outside", [&] { fs::create_symlink(victim, lock_); }, kLock,
       "a symbolic link, which the lock never follows"},
      {"the lock a link to a missing file outside", [&] { fs::create_symlink(outside_ / "made", lock_); },
       kLock, "a symbolic link, which the lock never follows"},
      {"a folder in place of the lock", [&] { fs::create_directories(lock_); }, kLock, "is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    fs::remove_all(tmp);
    fs::remove_all(dir_ / "var");
    std::ofstream(victim) << "not a lock";
    if (std::string(c.damage).find("/tmp") == std::string::npos) fs::create_directories(tmp);
    c.make();
    const std::string outsideBefore = folderListing(outside_);

    const platform::ProcessLockOutcome got = inAnotherProcess();
    EXPECT_EQ(got.state, platform::ProcessLock::Unusable);
    EXPECT_EQ(got.where, c.where);
    EXPECT_EQ(got.why, c.why);
    EXPECT_EQ(folderListing(outside_), outsideBefore);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a lock");
    EXPECT_FALSE(fs::exists(dir_ / "var/tmp/program.lock"));
  }
}

// On a root where nothing can be made (read-only) and no lock file is,
// nothing is refused; a lock file that is there still locks, opened for
// reading.
TEST_F(ProcessLockTest, ARootWhereNothingCanBeMadeRefusesNothingAndALockFileThereStillLocks) {
  readOnly(dir_);
  const platform::ProcessLockOutcome noFolder = inAnotherProcess(true);
  EXPECT_EQ(noFolder.state, platform::ProcessLock::Unavailable) << noFolder.why;
  EXPECT_EQ(noFolder.where, "/tmp");
  EXPECT_FALSE(fs::exists(dir_ / "tmp"));

  writable(dir_);
  fs::create_directories(dir_ / "tmp");
  readOnly(dir_ / "tmp");
  readOnly(dir_);
  const platform::ProcessLockOutcome noFile = inAnotherProcess(true);
  EXPECT_EQ(noFile.state, platform::ProcessLock::Unavailable) << noFile.why;
  EXPECT_EQ(noFile.where, kLock);
  EXPECT_FALSE(fs::exists(lock_));

  writable(dir_);
  std::ofstream(lock_).close();
  fs::permissions(lock_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  readOnly(dir_ / "tmp");
  readOnly(dir_);
  EXPECT_EQ(inAnotherProcess(true).state, platform::ProcessLock::Held);
  platform::ProcessLock got;
  pid_t program = -1;
  ASSERT_GT(holder(&got, &program), 0);
  ASSERT_EQ(got, platform::ProcessLock::Held);
  EXPECT_EQ(inAnotherProcess(true).state, platform::ProcessLock::HeldElsewhere);
}

}  // namespace
