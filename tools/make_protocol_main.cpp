// Writes a diagnostic protocol file from a short description, for demo and
// test device roots:
//   make_protocol [--indices I1,...,I6] FILE NAME VESSEL...
// FILE is a device path ("/home/proto/tcd_basic.pro"), NAME the protocol's
// name (at most 31 characters), each VESSEL "name,side,MHz,depth_mm": side R,
// L or N (none), probe 1.6 (or 1), 2, 4, 8 or 16 MHz, depth in millimetres.
// Every vessel takes the probe's built-in settings at that depth and the six
// indices of --indices: short English names of the index catalogue ("Vs",
// "PI", "H.R" or "HR", ...) or catalogue rows, six different ones; without
// it the usual set Vs, Vd, Vm, PI, RI, HR. A bad description writes nothing
// and ends with status 2.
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
#include "common/processing/index_catalogue.h"
#include "common/processing/index_names.h"
#include "common/processing/param_spectre.h"
#include "common/records/device_options.h"
#include "common/records/probe_physics.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/files/proto_file.h"
#include "platform/devroot.h"

namespace {

int usage(const char* why) {
  std::fprintf(stderr,
               "make_protocol: %s\nusage: make_protocol [--indices I1,...,I6] FILE NAME name,side,MHz,depth_mm...\n",
               why);
  return 2;
}

// The indices a clinician reads first, in reading order.
const char* const kUsualIndices = "Vs,Vd,Vm,PI,RI,HR";

// The catalogue row of a short English name or of a row number; -1 when none.
int indexRow(const std::string& text) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && *end == '\0') return n >= 0 && n < kNbIndices ? int(n) : -1;
  const std::string wanted = text == "HR" ? "H.R" : text;
  const IndexNameLists en = indexNameLists("en");
  for (int r = 0; r < kNbIndices; ++r)
    if (wanted == en.shortNames[TabIndiceSRC[r].nameNo]) return r;
  return -1;
}

// "I1,...,I6" -> six different catalogue rows; false (and why) otherwise.
bool parseIndices(const std::string& text, uint32_t (&rows)[6], std::string& why) {
  std::vector<std::string> f;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) f.push_back(part);
  if (f.size() != 6) {
    why = "indices \"" + text + "\": six indices are needed";
    return false;
  }
  for (size_t k = 0; k < 6; ++k) {
    const int row = indexRow(f[k]);
    if (row < 0) {
      why = "indices: \"" + f[k] + "\" is not in the index catalogue";
      return false;
    }
    for (size_t j = 0; j < k; ++j)
      if (rows[j] == uint32_t(row)) {
        why = "indices: \"" + f[k] + "\" is given twice";
        return false;
      }
    rows[k] = uint32_t(row);
  }
  return true;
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
  std::string indices = kUsualIndices;
  if (argc > 1 && std::strcmp(argv[1], "--indices") == 0) {
    if (argc < 3) return usage("--indices needs a list");
    indices = argv[2];
    argv += 2;
    argc -= 2;
  }
  uint32_t rows[6] = {};
  std::string why;
  if (!parseIndices(indices, rows, why)) return usage(why.c_str());
  if (argc < 4) return usage("a file, a name and at least one vessel are needed");
  const std::string name = argv[2];
  if (name.empty() || name.size() >= sizeof(ProtoHeader::name)) return usage("the name has 1 to 31 characters");
  initCurrentPenRecords();
  // The device's depth offsets, when it has its options file.
  if (access(platform::devicePath("/home/configOndix.cfg").c_str(), F_OK) == 0) readConfigOndixInFile();

  Exam exam;
  std::strncpy(exam.head.name, name.c_str(), sizeof exam.head.name - 1);
  for (int i = 3; i < argc; ++i) {
    auto v = parseVessel(argv[i], why);
    if (!v) return usage(why.c_str());
    for (int k = 0; k < 6; ++k) v->param.indice[k].id = rows[k];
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
