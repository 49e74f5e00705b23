// Typing into the report letter: the cost of one key (the letter's page
// check, the text change and the redraw that shows it) in a letter of 100
// and of 3,000 characters, the cursor at the end or in the middle. A key
// costs about the same whatever the letter's length.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/archive/letter.h"
#include "common/report/letter_window.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_text.h"

namespace {

// A letter of `chars` characters: sentences in paragraphs of some 400.
std::string letterText(int chars) {
  static const char* const kWords[] = {"the",     "patient", "was",       "examined", "with",  "transcranial",
                                       "Doppler", "of",      "the",       "middle",   "cerebral", "artery",
                                       "showing", "normal",  "velocities", "and",     "no",    "emboli"};
  std::string t;
  int word = 0, paragraph = 0;
  while (int(t.size()) < chars) {
    if (paragraph >= 400) {
      t += ".\n";
      paragraph = 0;
      continue;
    }
    const std::string w = std::string(kWords[word++ % 18]) + " ";
    t += w;
    paragraph += int(w.size());
  }
  t.resize(size_t(chars));
  return t;
}

PtWidget_t* openLetter(const std::string& text) {
  static const bool init = [] {
    setenv("TCD_HEADLESS", "1", 0);
    PtInit(nullptr);
    registerLetterCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/common/letter.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag/msgdbase.json");
    return true;
  }();
  (void)init;
  freeLetter();
  on_letter(nullptr, nullptr, nullptr);
  PtWidget_t* t = ApWidget("PtMultiTextLetter");
  if (t) PtSetResource(t, Pt_ARG_TEXT_STRING, text.c_str(), 0);
  PtFlush();
  return t;
}

// The letter's console lines of each key go nowhere while keys are timed.
class QuietConsole {
 public:
  QuietConsole() : saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~QuietConsole() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

void BM_LetterKey(benchmark::State& state) {
  const int chars = int(state.range(0));
  PtWidget_t* text = openLetter(letterText(chars));
  if (!text) {
    state.SkipWithError("no letter window");
    return;
  }
  const long cursor = state.range(1) ? chars / 2 : chars;
  PtSetResource(text, Pt_ARG_CURSOR_POSITION, cursor, 0);
  PtFlush();
  {
    QuietConsole quiet;
    // A letter typed, then taken back: the text keeps its length.
    for (auto _ : state) {
      td::pressKey('e');
      PtFlush();
      td::pressKey(Pk_BackSpace);
      PtFlush();
    }
  }
  const char* typed = PtGetString(text, Pt_ARG_TEXT_STRING);
  if (!typed || int(std::string(typed).size()) != chars) state.SkipWithError("the keys did not reach the letter");
  state.SetItemsProcessed(2 * state.iterations());
  state.SetLabel("keys");
  state.counters["s_per_key"] =
      benchmark::Counter(2.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                         benchmark::Counter::kIs1000);
  flag_letter_saved = letterProgram.saved;
  activateButtonExitLetter();
  PtFlush();
}
// Arguments: the letter's characters, and 1 for the cursor in its middle.
BENCHMARK(BM_LetterKey)->Args({100, 0})->Args({3000, 0})->Args({100, 1})->Args({3000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
