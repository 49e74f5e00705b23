// What each board command does to the simulated board's state.
#include "sim/board.h"

namespace sim {

namespace {

// These names also decide which codes exist: execute answers 0xFF to a code that gets nullptr
// here, before its switch runs. A new command therefore needs an entry in both switches.
const char* commandName(uint8_t code) {
  switch (code) {
    case 16: return "resolution";
    case 17: return "start";
    case 18: return "stop";
    case 19: return "high speed";
    case 20: return "epld reset";
    case 21: return "sound track";
    case 22: return "version";
    case 23: return "volume";
    case 24: return "playback";
    case 25: return "sound buffer ready";
    case 26: return "sound buffer size";
    case 32: return "probe";
    case 33: return "gates";
    case 34: return "power";
    case 35: return "window";
    case 36: return "depth";
    case 37: return "gap";
    case 38: return "emboli mode";
    case 39: return "M-mode";
    case 40: return "M-mode gain";
    case 41: return "M-mode depth";
    case 42: return "M8S";
    case 43: return "M8S gain";
    case 44: return "pulses";
    case 49: return "sound";
    case 50: return "gain";
    case 51: return "filter";
    case 64: return "analog output";
    default: return nullptr;
  }
}

}  // namespace

// The first match in list order wins. Code -1 matches every command, a count of 0 marks a spent
// fault, and a negative count is never lowered, so that fault stays for good. The pointer leads
// into st_.faults and holds only while that vector is unchanged.
const AnswerFault* Board::takeFault(uint8_t code) {
  for (auto& f : st_.faults) {
    if ((f.code != -1 && f.code != code) || f.count == 0) continue;
    if (f.count > 0) --f.count;
    return &f;
  }
  return nullptr;
}

// The two counters outlive the reset because startColumns compares starts with the scenario. Key
// and Answer events stay queued; only the two kinds that reschedule themselves go.
void Board::resetCommandState() {
  CommandState fresh;
  fresh.starts = st_.cmd.starts;
  fresh.epldResets = st_.cmd.epldResets + 1;
  st_.cmd = fresh;
  for (auto it = st_.events.begin(); it != st_.events.end();)
    it = it->second.kind == Event::Column || it->second.kind == Event::Playback ? st_.events.erase(it)
                                                                                  : std::next(it);
}

void Board::startColumns() {
  // Each column event schedules its successor, so a start while running would otherwise leave two
  // chains and double the column rate.
  for (auto it = st_.events.begin(); it != st_.events.end();)
    it = it->second.kind == Event::Column ? st_.events.erase(it) : std::next(it);
  int from = sc_.columnsFromStart;
  // With columnsFromStart 2, the first start (starts = 1) stays silent and the second brings
  // columns; 0 means no start does.
  if (from == 0 || st_.cmd.starts < static_cast<uint32_t>(from)) {
    logLocked("fault", 17, st_.cmd.starts, 0, 0, "no columns");
    return;
  }
  Event e;
  e.kind = Event::Column;
  e.time = nowLocked() + kColumnNs;
  schedule(e);
}

// Applies one command; returns the answer's result byte and sets its size.
uint8_t Board::execute(uint8_t target, uint8_t code, uint8_t arg, uint16_t& size) {
  CommandState& c = st_.cmd;
  const int unit = (target >> 4) & 1;
  // Bit 4 picks the unit and bit 0 the channel within it: target 0x10 gives channel 2, 0x11 gives
  // channel 3.
  const int channel = 2 * ((target >> 4) & 1) + (target & 1);
  UnitState& u = c.units[unit];
  ChannelState& ch = c.channels[channel];
  size = 0;
  if (!commandName(code)) {
    logLocked("unknown-command", target, code, arg);
    return 0xFF;
  }
  switch (code) {
    // A zero argument keeps the present value.
    case 16: c.prf = arg ? arg : c.prf; break;
    case 17:
      c.running = true;
      // Counted before startColumns, which compares the number including this start.
      ++c.starts;
      startColumns();
      break;
    case 18:
      c.running = false;
      for (auto it = st_.events.begin(); it != st_.events.end();)
        it = it->second.kind == Event::Column ? st_.events.erase(it) : std::next(it);
      break;
    case 19: c.modeHS = arg; break;
    case 20:
      resetCommandState();
      logLocked("epld-reset", st_.cmd.epldResets);
      break;
    case 21: c.soundTrack = arg; break;
    case 22:
      // The version travels in the answer's size field, with result 1.
      size = sc_.version;
      return 1;
    case 23: c.volume = arg; break;
    case 24: {
      bool was = c.playback != 0;
      c.playback = arg;
      // Only the change from zero schedules an event; a repeated nonzero argument just replaces
      // the value, as the running chain renews itself.
      if (arg && !was) {
        Event e;
        e.kind = Event::Playback;
        e.time = nowLocked() + kColumnNs;
        schedule(e);
      } else if (!arg) {
        // An event left pending would survive a quick off and on and run beside the new chain.
        for (auto it = st_.events.begin(); it != st_.events.end();)
          it = it->second.kind == Event::Playback ? st_.events.erase(it) : std::next(it);
      }
      break;
    }
    case 25: ++c.soundBuffersReady; break;
    case 26: c.soundBufferSize = arg; break;
    case 32: u.probeCode = arg; break;
    case 33: u.gates = arg; break;
    case 34: u.power = arg; break;
    case 35: u.window = arg; break;
    case 36: u.depthRelative = arg; break;
    case 37: u.gap = arg; break;
    case 38: u.emboliMode = arg; break;
    case 39: u.modeM = arg; break;
    case 40: u.gainModeM = arg; break;
    case 41: u.depthModeM = arg; break;
    case 42: u.mode8S = arg; break;
    case 43: u.gainMode8S = arg; break;
    case 44: u.pulses = arg; break;
    case 49:  // answers the loudspeaker's new state
      ch.sound = arg ? 1 : 0;
      return ch.sound;
    case 50: ch.gain = arg; break;
    case 51: ch.filter = arg; break;
    case 64: c.analogOutputs[target] = arg; break;
  }
  return 0;
}

}  // namespace sim
