// When a replay may start: the refusals of the start, in the order they are
// checked.
#pragma once

enum class ReplayRefusal { None, ReadOnly, Live, NothingRecorded, ShorterThanScreen, AlreadyReplaying };

struct ReplayConditions {
  bool readOnly = false;
  bool live = false;
  bool recorded = false;
  long screen = 0;     // speedDopp x raw_w columns
  long available = 0;  // nb_col_env
  bool replaying = false;
};

ReplayRefusal replayRefusal(const ReplayConditions& c);
