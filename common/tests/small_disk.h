// A folder on a disk that can be filled up: a 32 MiB memory file system
// mounted on it where the machine allows it (root), filled but for a few
// bytes on request. Where no file system can be mounted, a full disk is
// stood in for by a limit on the size of every file this process writes.
#pragma once
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

class SmallDisk {
 public:
  explicit SmallDisk(std::string dir) : dir_(std::move(dir)) {
    mounted_ = ::mount("tcd_small_disk", dir_.c_str(), "tmpfs", 0, "size=32m") == 0;
    if (!mounted_) std::printf("no file system mounted on %s (%s): file sizes limited instead\n", dir_.c_str(),
                               std::strerror(errno));
  }
  ~SmallDisk() {
    makeRoom();
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }

  // Leaves no more than `room` bytes that a file can take.
  void fill(size_t room) {
    if (!mounted_) {
      std::signal(SIGXFSZ, SIG_IGN);
      ::getrlimit(RLIMIT_FSIZE, &saved_);
      rlimit small = saved_;
      small.rlim_cur = room;
      limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
      return;
    }
    FILE* f = std::fopen(filler().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::vector<char> block(64 * 1024, 'f');
    for (;;) {
      struct statvfs vfs;
      ASSERT_EQ(::statvfs(dir_.c_str(), &vfs), 0);
      const size_t free = size_t(vfs.f_bavail) * vfs.f_bsize;
      if (free <= room) break;
      const size_t n = std::min(block.size(), free - room);
      if (std::fwrite(block.data(), 1, n, f) != n || std::fflush(f) != 0) break;
    }
    std::fclose(f);
  }
  // Frees what fill took.
  void makeRoom() {
    if (mounted_) std::remove(filler().c_str());
    if (limited_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    limited_ = false;
  }

 private:
  std::string filler() const { return dir_ + "/.filler"; }
  std::string dir_;
  bool mounted_ = false;
  bool limited_ = false;
  rlimit saved_{};
};
