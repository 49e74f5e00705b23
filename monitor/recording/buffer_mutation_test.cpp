// The buffer files of a monitoring archive fed seeded damage: the ordered
// ring, an event window and a results half. Each load ends in the loader's
// refusal or in rows read, never in a crash, a sanitizer report or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

#include "common/tests/file_mutations.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/recording_fixture.h"
#include "platform/files/testing/hang_guard.h"

using namespace rectest;

namespace {

class BufferMutation : public RecordingFixture {
 protected:
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Every variant of the file at `path` through `load`; the good file last.
  static void damage(const std::string& path, int randomChanges, const std::function<int()>& load) {
    const std::string good = slurp(path);
    ASSERT_FALSE(good.empty()) << path;
    mutation::Plan plan;
    mutation::addTaggedSections(good, plan);
    plan.randomChanges = randomChanges;
    for (const auto& v : mutation::variants(good, plan)) {
      SCOPED_TRACE(path + ": " + v.what);
      put(path, v.bytes);
      const int r = load();
      EXPECT_TRUE(r == 1 || r == -1) << r;
    }
    put(path, good);
    EXPECT_EQ(load(), 1);
  }
};

TEST_F(BufferMutation, OrderedRingEventWindowAndResultsHalf) {
  CurrentParamSpectre.modeM = 1;
  feed(300);
  fftStarted = 0;
  setbufferOrder();
  ASSERT_EQ(saveBufferOrderInFile(), 1);
  damage(bufferFilePath(liveBufferDir(), "bufferOrder"), 8, [] { return loadBufferOrderInFile(); });

  ASSERT_EQ(saveBufferEventWindow(50, 0, 299), 1);
  mode_record_event = 1;
  damage(bufferFilePath(liveBufferDir(), "buffEvent", 0), 8, [] { return loadBufferEventInFile(0); });

  flag_record_full_spectre = 0;
  ASSERT_EQ(saveBufferCalculTempInFile(0), 1);
  std::filesystem::copy_file(bufferFilePath(liveBufferDir(), "buffCalcul", 0),
                             bufferFilePath(liveBufferDir(), "buffCalcul", 1));
  nb_buffer_file = 2;
  damage(bufferFilePath(liveBufferDir(), "buffCalcul", 0), 6, [] { return loadBufferInFile(0); });
  CurrentParamSpectre.modeM = 0;
}

// A FIFO in place of a buffer file is refused at once, never waited on.
TEST_F(BufferMutation, AFifoInPlaceOfABufferFileIsRefused) {
  feed(300);
  fftStarted = 0;
  setbufferOrder();
  ASSERT_EQ(saveBufferOrderInFile(), 1);
  ASSERT_EQ(saveBufferEventWindow(50, 0, 299), 1);
  globals_.set(mode_record_event, 1);
  flag_record_full_spectre = 0;
  ASSERT_EQ(saveBufferCalculTempInFile(0), 1);
  nb_buffer_file = 1;
  struct Reader {
    std::string file;
    std::function<int()> load;
  };
  const Reader readers[] = {
      {bufferFilePath(liveBufferDir(), "bufferOrder"), [] { return loadBufferOrderInFile(); }},
      {bufferFilePath(liveBufferDir(), "buffEvent", 0), [] { return loadBufferEventInFile(0); }},
      {bufferFilePath(liveBufferDir(), "buffCalcul", 0), [] { return loadBufferInFile(0, false); }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.file);
    std::filesystem::remove(r.file);
    ASSERT_EQ(mkfifo(r.file.c_str(), 0600), 0);
    const filetest::HangGuard guard("a buffer file as a FIFO");
    EXPECT_EQ(r.load(), -1);
  }
}

}  // namespace
