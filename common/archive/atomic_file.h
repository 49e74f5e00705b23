// A file written whole or not at all: the bytes go to a temporary name in the
// destination's folder, are flushed and synced, and only then renamed over
// the final name. Until commit() succeeds the previous file stays as it was;
// a writer that gives up (or is destroyed) removes its temporary file.
#pragma once
#include <cstdio>
#include <string>

// Permissions of a data file (the umask still takes its bits away).
constexpr unsigned kDataFileMode = 0644;

class AtomicFile {
 public:
  // path: the final (already mapped) file name. tempName: a fixed name for
  // the temporary file in the same folder, for a writer whose leftover after
  // a kill the next start removes by that name (an older one there is
  // replaced); empty: a name of its own for each file.
  explicit AtomicFile(std::string path, std::string tempName = "");
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file; false (with errno) when it cannot be made.
  bool open();
  // The stream to write to, open for writing and reading ("w+b").
  FILE* stream() const { return file_; }
  const std::string& path() const { return path_; }
  const std::string& tempPath() const { return temp_; }

  // Flushes, syncs and closes the temporary file, then renames it over the
  // final name and syncs the folder. false (with a message) on any failure;
  // the final name is then untouched and the temporary file removed.
  bool commit();
  // As commit(), for a file that must not take the place of another: false
  // (errno EEXIST) when the final name is already taken, which then stays
  // as it was.
  bool commitNew();
  // Closes and removes the temporary file.
  void abandon();

 private:
  bool finish(bool replace);

  std::string path_;
  std::string fixedTemp_;
  std::string temp_;
  FILE* file_ = nullptr;
};
