// Writes a diagnostic protocol file from a short description, for demo and
// test device roots:
//   make_protocol FILE NAME VESSEL...
// FILE is a device path ("/home/proto/tcd_basic.pro"), NAME the protocol's
// name (at most 31 characters), each VESSEL "name,side,MHz,depth_mm": side R,
// L or N (none), probe 1.6 (or 1), 2, 4, 8 or 16 MHz, depth in millimetres.
// Every vessel takes the probe's built-in settings at that depth. A bad
// description writes nothing and ends with status 2.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/archive/atomic_file.h"
#include "common/processing/param_spectre.h"
#include "common/records/device_options.h"
#include "common/records/probe_physics.h"
#include "diag/probe_records.h"
#include "diag/proto_file.h"
#include "diag/proto_model.h"
#include "platform/devroot.h"

namespace {

int usage(const char* why) {
  std::fprintf(stderr, "make_protocol: %s\nusage: make_protocol FILE NAME name,side,MHz,depth_mm...\n", why);
  return 2;
}

bool parseSide(const std::string& s, int& side) {
  if (s == "R") side = SIDE_RIGHT;
  else if (s == "L") side = SIDE_LEFT;
  else if (s == "N") side = SIDE_NONE;
  else return false;
  return true;
}

bool parseProbe(const std::string& s, int& code) {
  if (s == "1.6" || s == "1") code = 1;
  else if (s == "2") code = 2;
  else if (s == "4") code = 4;
  else if (s == "8") code = 8;
  else if (s == "16") code = 16;
  else return false;
  return true;
}

// "name,side,MHz,depth_mm" -> a vessel with its probe's settings; nullptr when malformed.
std::unique_ptr<Vessel> parseVessel(const std::string& text, std::string& why) {
  std::vector<std::string> f;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) f.push_back(part);
  int side = 0, probe = 0;
  char* end = nullptr;
  const double mm = f.size() == 4 ? std::strtod(f[3].c_str(), &end) : 0;
  if (f.size() != 4 || f[0].empty() || f[0].size() > 47) why = "vessel \"" + text + "\": expected name,side,MHz,depth_mm";
  else if (!parseSide(f[1], side)) why = "vessel \"" + text + "\": side is R, L or N";
  else if (!parseProbe(f[2], probe)) why = "vessel \"" + text + "\": probe is 1.6, 2, 4, 8 or 16 MHz";
  else if (end == f[3].c_str() || *end != '\0') why = "vessel \"" + text + "\": depth is a number of millimetres";
  if (!why.empty()) return nullptr;

  // The depth field counts steps from the probe's first depth.
  const long steps = std::lround((mm - getOffsetDepth(probe)) / getCoefPtMM(probe));
  if (steps < 1 || steps > 255) {
    why = "vessel \"" + text + "\": depth out of the probe's range";
    return nullptr;
  }
  std::unique_ptr<Vessel> v(create_exam(f[0].c_str(), side));
  v->param = *currentPenOf(probe);
  v->param.depth = static_cast<uint8_t>(steps);
  initStructParamSpectre(v->param.spectre);
  initCoefEnveloppe(v->param.spectre, probe, false);
  initModeHS(&v->param);
  return v;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) return usage("a file, a name and at least one vessel are needed");
  const std::string name = argv[2];
  if (name.empty() || name.size() >= sizeof(ProtoHeader::name)) return usage("the name has 1 to 31 characters");
  initCurrentPenRecords();
  // The device's depth offsets, when it has its options file.
  if (access(platform::devicePath("/home/configOndix.cfg").c_str(), F_OK) == 0) readConfigOndixInFile();

  Exam exam;
  std::strncpy(exam.head.name, name.c_str(), sizeof exam.head.name - 1);
  for (int i = 3; i < argc; ++i) {
    std::string why;
    auto v = parseVessel(argv[i], why);
    if (!v) return usage(why.c_str());
    exam.vessels.push_back(std::move(v));
  }

  AtomicFile out(platform::devicePath(argv[1]));
  if (!out.open()) {
    std::perror(("make_protocol: " + out.path()).c_str());
    return 1;
  }
  if (saveProto(&exam, out.stream()) != 0 || !out.commit()) {
    std::fprintf(stderr, "make_protocol: cannot write %s\n", out.path().c_str());
    return 1;
  }
  return 0;
}
