/*
 * Turns line-based text into a Scenario. parseScenario drops comments, splits each line into words
 * and hands them to parseLine, which picks the directive by the first word and separates key=value
 * fields from positional words. The helpers report bad input by throwing, and parseScenario
 * catches that line by line, so later lines are still read. Lines apply in order to one Scenario:
 * gate and analog lines change existing entries, while emboli, artefacts, losses, keys and faults
 * add to lists.
 */
#include "sim/scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace sim {

namespace {

using Fields = std::map<std::string, std::string>;

// A missing key gives the default unchecked. A value that begins with 0x is read as a hexadecimal
// integer, so 0x10 gives 16; others go through stod, which also takes fractions.
double num(const Fields& f, const std::string& key, double def) {
  auto it = f.find(key);
  if (it == f.end()) return def;
  size_t used = 0;
  double v = it->second.rfind("0x", 0) == 0 ? static_cast<double>(std::stoll(it->second, &used, 16))
                                             : std::stod(it->second, &used);
  // The conversions stop at the first character they cannot use. For "5ms" used is 1 and the size
  // 3, so the value is refused instead of being read as 5.
  if (used != it->second.size()) throw std::invalid_argument("bad number for " + key + ": " + it->second);
  return v;
}

long long integer(const std::string& s) {
  size_t used = 0;
  // Base 0 lets the prefix choose the base: 0x10 is 16 and 010 is 8, whereas num reads 010 as 10.
  long long v = std::stoll(s, &used, 0);
  if (used != s.size()) throw std::invalid_argument("bad number: " + s);
  return v;
}

// Refuses keys the directive does not know, so that a misspelt one is reported and does not
// silently leave a default in place.
void checkKeys(const Fields& f, std::initializer_list<const char*> allowed) {
  for (const auto& [k, v] : f) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) throw std::invalid_argument("unknown key " + k);
  }
}

// Rounds towards zero to the column that contains the time: with 5 ms columns, 12 ms gives column
// 2.
int64_t columnOfMs(double ms) { return static_cast<int64_t>(ms / (kColumnSeconds * 1000)); }

// "1,3" gives gates 1 and 3. An empty word gives an empty list, and an empty item between commas
// fails in integer.
std::vector<int> gateList(const std::string& word) {
  if (word == "all") return {0, 1, 2, 3};
  std::vector<int> out;
  std::stringstream ss(word);
  std::string item;
  while (std::getline(ss, item, ',')) {
    long long g = integer(item);
    if (g < 0 || g > 3) throw std::invalid_argument("gate out of 0..3: " + item);
    out.push_back(static_cast<int>(g));
  }
  return out;
}

// Bit g stands for gate g: gates=0,2 gives 1 + 4 = 5, and leaving the field out gives all four,
// 15.
unsigned gateMaskOf(const Fields& f) {
  unsigned mask = 0;
  for (int g : gateList(f.count("gates") ? f.at("gates") : "all")) mask |= 1u << g;
  return mask;
}

int boundedInt(const Fields& f, const std::string& key, int def, int lo, int hi) {
  double v = num(f, key, def);
  // A NaN differs from everything, its own floor included, so it is refused too and the cast below
  // gets only whole numbers from lo to hi. The default passes through the same check.
  if (v < lo || v > hi || v != std::floor(v))
    throw std::invalid_argument(key + " must be a whole number in " + std::to_string(lo) + ".." + std::to_string(hi));
  return static_cast<int>(v);
}

// A change of model starts from that model's defaults; the Doppler fields stay.
void setModel(GateSignal& gs, const std::string& word) {
  GateSignal n;
  if (word == "doppler") n = GateSignal{};
  else if (word == "beats") n = beatsDefaults();
  else if (word == "steady") n = steadyDefaults();
  else throw std::invalid_argument("model must be doppler, beats or steady");
  // Naming the model the gate already has changes nothing, so settings from earlier lines survive.
  if (n.model == gs.model) return;
  // What is not copied here, such as period, vs or the flat stretch, falls back to the new model's
  // defaults. A new field that should outlast a change of model must be added to this list.
  n.heartRate = gs.heartRate;
  n.systolicHz = gs.systolicHz;
  n.diastolicHz = gs.diastolicHz;
  n.direction = gs.direction;
  n.reverseRatio = gs.reverseRatio;
  n.noiseFloor = gs.noiseFloor;
  n.amplitude = gs.amplitude;
  n.gain = gs.gain;
  n.phase = gs.phase;
  n.driftDbPerMinute = gs.driftDbPerMinute;
  gs = n;
}

// Each field defaults to the gate's present value, so several lines for one gate add up and a line
// need only name what it changes.
void parseGate(Scenario& s, const std::string& which, const Fields& f) {
  checkKeys(f, {"hr", "systolic", "diastolic", "direction", "reverse_ratio", "noise", "amplitude", "gain", "phase",
                "model", "period", "vs", "vd", "rise", "decay", "reverse_vs", "reverse_vd", "to", "height", "swing",
                "level", "jitter", "baseline", "invert", "flat_at_ms", "flat_ms", "drift_db_per_min"});
  for (int g : gateList(which)) {
    GateSignal& gs = s.signal.gates[g];
    // Comes first because it may replace the whole gate: the later fields take their defaults from
    // the new model, and the meaning of noise depends on it.
    if (auto it = f.find("model"); it != f.end()) setModel(gs, it->second);
    gs.heartRate = num(f, "hr", gs.heartRate);
    gs.systolicHz = num(f, "systolic", gs.systolicHz);
    gs.diastolicHz = num(f, "diastolic", gs.diastolicHz);
    gs.reverseRatio = num(f, "reverse_ratio", gs.reverseRatio);
    // One key serves two fields: a Doppler gate takes a real-valued noise floor, the other models
    // a whole number from 0 to 255.
    if (gs.model == SpectrumModel::Doppler) gs.noiseFloor = num(f, "noise", gs.noiseFloor);
    else gs.noise = boundedInt(f, "noise", gs.noise, 0, 255);
    gs.amplitude = num(f, "amplitude", gs.amplitude);
    gs.gain = num(f, "gain", gs.gain);
    gs.phase = num(f, "phase", gs.phase);
    gs.driftDbPerMinute = num(f, "drift_db_per_min", gs.driftDbPerMinute);
    if (auto it = f.find("direction"); it != f.end()) {
      if (it->second == "forward") gs.direction = 1;
      else if (it->second == "reverse") gs.direction = -1;
      else if (it->second == "both") gs.direction = 0;
      else throw std::invalid_argument("direction must be forward, reverse or both");
    }
    if (gs.heartRate <= 0 || gs.systolicHz <= 0) throw std::invalid_argument("hr and systolic must be positive");
    // From here on the fields are read and checked under every model, Doppler included, so an
    // out-of-range value is an error even where the model is not changed.
    gs.period = boundedInt(f, "period", gs.period, 1, 100000);
    gs.vs = boundedInt(f, "vs", gs.vs, 0, 255);
    gs.vd = boundedInt(f, "vd", gs.vd, 0, 255);
    gs.rise = boundedInt(f, "rise", gs.rise, 0, 100000);
    gs.decay = boundedInt(f, "decay", gs.decay, 0, 100000);
    gs.reverseVs = boundedInt(f, "reverse_vs", gs.reverseVs, 0, 255);
    gs.reverseVd = boundedInt(f, "reverse_vd", gs.reverseVd, 0, 255);
    gs.toProbe = boundedInt(f, "to", gs.toProbe ? 1 : 0, 0, 1) != 0;
    gs.height = boundedInt(f, "height", gs.height, 0, 255);
    gs.swing = boundedInt(f, "swing", gs.swing, 0, 255);
    gs.level = boundedInt(f, "level", gs.level, 0, 255);
    gs.jitter = boundedInt(f, "jitter", gs.jitter, 0, 255);
    gs.baseline = boundedInt(f, "baseline", gs.baseline, 0, 127);
    gs.invert = boundedInt(f, "invert", gs.invert ? 1 : 0, 0, 1) != 0;
    // Set only when given, so an earlier flat stretch stays. The length has no minimum here: with
    // 5 ms columns, flat_ms=4 gives 0 columns.
    if (f.count("flat_at_ms")) gs.flatColumn = columnOfMs(num(f, "flat_at_ms", 0));
    if (f.count("flat_ms")) gs.flatColumns = static_cast<int>(columnOfMs(num(f, "flat_ms", 0)));
  }
}

AnswerFault::Kind faultKind(const std::string& w) {
  if (w == "no_answer") return AnswerFault::NoAnswer;
  if (w == "late_answer") return AnswerFault::LateAnswer;
  if (w == "wrong_echo") return AnswerFault::WrongEcho;
  if (w == "bad_checksum") return AnswerFault::BadChecksum;
  throw std::invalid_argument("unknown fault " + w);
}

// These kinds reach buildColumnBlock, which writes the size in the name: mmode_31 makes unit 0's
// M-mode record 31 bytes long.
BlockFaultKind blockKind(const std::string& w) {
  if (w == "total_2049") return BlockFaultKind::Total2049;
  if (w == "spectrum_255") return BlockFaultKind::Spectrum255;
  if (w == "mmode_31") return BlockFaultKind::ModeM31;
  if (w == "sound_511") return BlockFaultKind::Sound511;
  if (w == "sound_512") return BlockFaultKind::Sound512;
  if (w == "truncated") return BlockFaultKind::Truncated;
  throw std::invalid_argument("unknown block fault " + w);
}

// Needs at least one word; parseScenario skips empty lines for that reason.
void parseLine(Scenario& s, const std::vector<std::string>& words) {
  const std::string& d = words[0];
  std::vector<std::string> positional;
  Fields f;
  for (size_t i = 1; i < words.size(); ++i) {
    // Splits at the first '=', so a value may contain another. When a key is repeated, the last
    // value wins.
    auto eq = words[i].find('=');
    if (eq == std::string::npos)
      positional.push_back(words[i]);
    else
      f[words[i].substr(0, eq)] = words[i].substr(eq + 1);
  }
  // For directives with a single value: extra words or any key=value field are refused. The
  // reference points into positional and is valid until parseLine returns.
  auto one = [&]() -> const std::string& {
    if (positional.size() != 1 || !f.empty()) throw std::invalid_argument(d + " takes one value");
    return positional[0];
  };
  if (d == "seed") {
    s.signal.seed = static_cast<uint64_t>(integer(one()));
  } else if (d == "mode") {
    const std::string& m = one();
    if (m == "realtime") s.mode = RunMode::RealTime;
    else if (m == "fast") s.mode = RunMode::Fast;
    else if (m == "step") s.mode = RunMode::Step;
    else throw std::invalid_argument("mode must be realtime, fast or step");
  } else if (d == "pci") {
    const std::string& m = one();
    if (m == "present") s.pci = PciOutcome::Present;
    else if (m == "no-server") s.pci = PciOutcome::NoServer;
    else if (m == "no-device") s.pci = PciOutcome::NoDevice;
    else throw std::invalid_argument("pci must be present, no-server or no-device");
  } else if (d == "latency_us") {
    s.answerLatencyUs = static_cast<int>(integer(one()));
  } else if (d == "version") {
    s.version = static_cast<uint16_t>(integer(one()));
  } else if (d == "columns") {
    // "never" is stored as 0. Without it, from_start may be left out and then counts as 1.
    if (positional.size() == 1 && positional[0] == "never" && f.empty()) {
      s.columnsFromStart = 0;
    } else {
      if (!positional.empty()) throw std::invalid_argument("columns: never, or from_start=N");
      checkKeys(f, {"from_start"});
      s.columnsFromStart = static_cast<int>(num(f, "from_start", 1));
    }
  } else if (d == "gate") {
    if (positional.size() != 1) throw std::invalid_argument("gate needs a gate number or all");
    parseGate(s, positional[0], f);
  } else if (d == "embolus") {
    checkKeys(f, {"at_ms", "gate", "energy_db", "duration_ms", "linked", "lag_ms"});
    Embolus e;
    e.column = columnOfMs(num(f, "at_ms", 0));
    e.gate = static_cast<int>(num(f, "gate", 0));
    e.energyDb = num(f, "energy_db", e.energyDb);
    // At least one column, so a short embolus does not vanish: 3 ms rounds down to 0 and becomes
    // 1, while the default 20 ms makes 4 columns of 5 ms.
    e.durationColumns = std::max<int>(1, static_cast<int>(columnOfMs(num(f, "duration_ms", 20))));
    e.linkedGate = static_cast<int>(num(f, "linked", -1));
    e.lagColumns = static_cast<int>(columnOfMs(num(f, "lag_ms", 0)));
    if (e.gate < 0 || e.gate > 3) throw std::invalid_argument("gate out of 0..3");
    // -1 stands for no linked gate and passes; a gate linked to itself does not.
    if (e.linkedGate < -1 || e.linkedGate > 3 || e.linkedGate == e.gate)
      throw std::invalid_argument("linked must be another gate 0..3");
    if (e.lagColumns < 0) throw std::invalid_argument("lag_ms must not be negative");
    // Added only after all the checks, so a refused line leaves no embolus behind.
    s.signal.emboli.push_back(e);
  } else if (d == "artefact") {
    checkKeys(f, {"at_ms", "gates", "energy_db", "duration_ms", "direction"});
    Artefact a;
    a.column = columnOfMs(num(f, "at_ms", 0));
    a.gateMask = gateMaskOf(f);
    a.energyDb = num(f, "energy_db", a.energyDb);
    a.durationColumns = std::max<int>(1, static_cast<int>(columnOfMs(num(f, "duration_ms", 40))));
    // Without this field the artefact keeps the direction its type starts with.
    if (auto it = f.find("direction"); it != f.end()) {
      if (it->second == "forward") a.direction = 1;
      else if (it->second == "reverse") a.direction = -1;
      else if (it->second == "both") a.direction = 0;
      else throw std::invalid_argument("direction must be forward, reverse or both");
    }
    s.signal.artefacts.push_back(a);
  } else if (d == "loss") {
    checkKeys(f, {"at_ms", "gates", "duration_ms"});
    SignalLoss l;
    l.column = columnOfMs(num(f, "at_ms", 0));
    l.gateMask = gateMaskOf(f);
    // The same minimum of one column as for emboli and artefacts; the default of 1000 ms makes 200
    // columns of 5 ms.
    l.durationColumns = std::max<int>(1, static_cast<int>(columnOfMs(num(f, "duration_ms", 1000))));
    s.signal.losses.push_back(l);
  } else if (d == "analog") {
    if (positional.empty()) throw std::invalid_argument("analog needs an input number 0..7");
    long long k = integer(positional[0]);
    if (k < 0 || k > 7) throw std::invalid_argument("analog input out of 0..7");
    // The range check above must come first, as k indexes the array directly.
    AnalogSignal& a = s.signal.analog[k];
    if (positional.size() == 2 && positional[1] == "ramp") {
      checkKeys(f, {"from", "to", "period_ms"});
      a.ramp = true;
      a.from = num(f, "from", 0);
      a.to = num(f, "to", 0);
      a.periodMs = num(f, "period_ms", 1000);
    } else if (positional.size() == 1) {
      checkKeys(f, {"const"});
      // A constant uses from alone; to and periodMs keep whatever an earlier ramp line set.
      a.ramp = false;
      a.from = num(f, "const", 0);
    } else {
      throw std::invalid_argument("analog N const=V, or analog N ramp from=A to=B period_ms=P");
    }
  } else if (d == "key" || d == "extkey") {
    checkKeys(f, {"at_ms", "code", "after_frame", "quiet_ms"});
    ScheduledKey k;
    k.timeMs = static_cast<int64_t>(num(f, "at_ms", 0));
    k.code = static_cast<int>(num(f, "code", 0));
    // Both directives share this branch and differ in this flag, which also decides whether the
    // 0..63 limit on the code applies.
    k.extended = d == "extkey";
    // -1 means that no frame code was given, which is why the check below lets it through.
    k.afterCode = static_cast<int>(num(f, "after_frame", -1));
    k.quietMs = static_cast<int>(num(f, "quiet_ms", 0));
    if (!k.extended && (k.code < 0 || k.code > 63)) throw std::invalid_argument("simple key code out of 0..63");
    if (k.afterCode < -1 || k.afterCode > 255) throw std::invalid_argument("after_frame out of 0..255");
    if (k.quietMs < 0) throw std::invalid_argument("quiet_ms below 0");
    s.keys.push_back(k);
  } else if (d == "fault") {
    if (positional.size() != 1) throw std::invalid_argument("fault needs a kind");
    // The word block selects the faults in the column block; any other word is taken as the name
    // of an answer fault.
    if (positional[0] == "block") {
      checkKeys(f, {"kind", "at_column", "count"});
      BlockFault b;
      // There is no default kind, and without this check f.at would throw a message that does not
      // name the directive.
      if (!f.count("kind")) throw std::invalid_argument("fault block needs kind=");
      b.kind = blockKind(f.at("kind"));
      b.column = static_cast<int64_t>(num(f, "at_column", 0));
      b.count = static_cast<int>(num(f, "count", 1));
      s.blockFaults.push_back(b);
    } else {
      checkKeys(f, {"code", "count", "latency_ms"});
      AnswerFault a;
      a.kind = faultKind(positional[0]);
      a.code = static_cast<int>(num(f, "code", -1));
      // Left out, count is -1 here but 1 for a block fault.
      a.count = static_cast<int>(num(f, "count", -1));
      // Given in milliseconds and stored in microseconds: the default 150 becomes 150000, and 2.5
      // becomes 2500.
      a.latencyUs = static_cast<int>(num(f, "latency_ms", 150) * 1000);
      s.faults.push_back(a);
    }
  } else {
    throw std::invalid_argument("unknown directive " + d);
  }
}

}  // namespace

// errors may be null; the messages are then dropped and parsing goes on just the same.
Scenario parseScenario(const std::string& text, std::vector<std::string>* errors) {
  Scenario s;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so the number in a message matches the line in the file.
    ++n;
    // Cuts at the first '#' wherever it stands, so no value can contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ws(line);
    std::vector<std::string> words;
    // White space is the only separator: "hr = 60" makes three words and is not read as a field,
    // so fields must be written hr=60.
    for (std::string w; ws >> w;) words.push_back(w);
    if (words.empty()) continue;
    // Besides the errors thrown here, this catches those of stoll and stod, such as out_of_range
    // for 1e999.
    try {
      parseLine(s, words);
    } catch (const std::exception& e) {
      if (errors) errors->push_back("line " + std::to_string(n) + ": " + e.what());
    }
  }
  return s;
}

Scenario scenarioFromEnvironment() {
  const char* path = std::getenv("TCD_BOARD_SCENARIO");
  // An unset variable and an empty one both mean the default scenario, without a message.
  if (!path || !*path) return Scenario{};
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "board scenario %s cannot be read; using the default scenario\n", path);
    return Scenario{};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::vector<std::string> errors;
  Scenario s = parseScenario(ss.str(), &errors);
  // Problems are reported but do not stop the program, which runs with the scenario as parsed.
  for (const auto& e : errors) std::fprintf(stderr, "board scenario %s: %s (line ignored)\n", path, e.c_str());
  return s;
}

}  // namespace sim
