/*
 * Returns the first refusal that applies, hiding later ones; a recording exactly one screen long,
 * 900 of 900 columns, passes.
 */
#include "monitor/replay/replay_rules.h"

ReplayRefusal replayRefusal(const ReplayConditions& c) {
  if (c.readOnly) return ReplayRefusal::ReadOnly;
  if (c.live) return ReplayRefusal::Live;
  if (!c.recorded) return ReplayRefusal::NothingRecorded;
  if (c.screen > c.available) return ReplayRefusal::ShorterThanScreen;
  if (c.replaying) return ReplayRefusal::AlreadyReplaying;
  return ReplayRefusal::None;
}
