#include "common/records/vessel_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "common/records/name_field.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"

VesselTerritory VesselList_tab[kNbTerritories];

namespace {

// Longer names do not fit the label and dialog widths: they are shown as "---".
constexpr size_t kMaxTerritoryChars = 38;
constexpr size_t kMaxVesselChars = 46;
// More vessels than any territory can list: the count line is damaged.
constexpr long kMaxVessels = 1000;

// The file read the way the lists were always written: every line, or number,
// is taken with the white space after it, so blank lines and the leading
// blanks of the next line vanish.
class ListReader {
 public:
  explicit ListReader(std::string text) : text_(std::move(text)) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  char get() { return text_[pos_++]; }

  std::string line() {
    const size_t end = std::min(text_.find('\n', pos_), text_.size());
    std::string l = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    skipSpace();
    return l;
  }

  bool number(long& value) {
    size_t used = 0;
    try {
      value = std::stol(text_.substr(pos_, 32), &used);
    } catch (...) {
      return false;
    }
    pos_ += used;
    skipSpace();
    return true;
  }

 private:
  void skipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  std::string text_;
  size_t pos_ = 0;
};

std::string_view shown(std::string_view name, size_t maxChars) {
  return utf8Length(name) > maxChars ? std::string_view("---") : name;
}

void clearTable() {
  for (VesselTerritory& t : VesselList_tab) t = VesselTerritory{};
}

// The whole of a regular file; false when it is missing, no regular file
// (a folder in its place) or a read fails.
bool readWholeFile(const std::string& path, std::string& text) {
  return platform::readRegularFile(path, text);
}

// Reads the vessels of territory t; false when the territory is short.
bool readVessels(ListReader& in, int t) {
  VesselTerritory& terr = VesselList_tab[t];
  for (auto& vessel : terr.vessels) {
    if (in.atEnd()) {
      std::printf("Problem with number of vessels in territory %d\n ", t);
      return false;
    }
    const std::string name = in.line();
    // A header where a vessel was expected: the count is larger than the list.
    if (!name.empty() && name[0] == '#') {
      std::printf("Problem with number of vessels in territory %d\n ", t);
      return false;
    }
    copyNameField(vessel.data(), vessel.size(), shown(name, kMaxVesselChars));
  }
  return true;
}

}  // namespace

namespace {

void parseListVessel(ListReader& in) {
  for (int t = 0; t < kNbTerritories; ++t) {
    if (in.atEnd()) {
      std::printf("End of vessel_list file: no vessel in territory %d\n", t);
      continue;
    }
    if (in.get() != '#') {
      std::printf("Syntax error in Vessel_list file: can't find territory %d\n", t);
      return;
    }
    VesselTerritory& terr = VesselList_tab[t];
    copyNameField(terr.name, sizeof terr.name, shown(in.line(), kMaxTerritoryChars));
    long count = 0;
    if (!in.number(count) || count < 0 || count > kMaxVessels) {
      std::printf("Problem with number of vessels in territory %d\n ", t);
      return;
    }
    terr.count = static_cast<int32_t>(count);
    terr.vessels.assign(static_cast<size_t>(count), {});
    if (!readVessels(in, t)) return;
  }
}

}  // namespace

void GetListVessel(const char* language) {
  clearTable();
  char path[128];
  std::snprintf(path, sizeof path, "/home/config/translation/vessel_list.%s", language ? language : "en");
  std::printf("vessel file = %s\n", path);
  // A list that cannot be read is a missing one: the English list stands in.
  std::string text;
  if (!readWholeFile(platform::devicePath(path), text) &&
      !readWholeFile(platform::devicePath("/home/config/translation/vessel_list.en"), text)) {
    std::perror("error vessel_list file !");
    return;
  }
  ListReader in{std::move(text)};
  try {
    parseListVessel(in);
  } catch (const std::exception& e) {
    std::printf("vessel_list file: %s\n", e.what());
    clearTable();
  }
}

const char* vesselListEntry(int n) {
  if (n < 0) return nullptr;
  for (const VesselTerritory& t : VesselList_tab) {
    if (n < t.count) return t.vessels[static_cast<size_t>(n)].data();
    n -= t.count;
  }
  return nullptr;
}
