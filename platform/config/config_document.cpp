/*
 * Turns configuration text into a list of typed lines and back. parse classifies each line and
 * keeps the odd ones with their raw text, so that serialize can put them back in place. Lookups go
 * through findLine, which walks the list and tracks the current section, and set uses the same
 * search to decide between changing a line and inserting one. The valid functions tell which names
 * and values survive the text form; set does not call them itself, so callers check first.
 */
#include "platform/config/config_document.h"

namespace platform {

namespace {

std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

bool hasBreak(std::string_view s) {
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
  return s.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos;
}

}  // namespace

bool ConfigDocument::validSection(std::string_view section) {
  return !hasBreak(section) && section.find(']') == std::string_view::npos;
}

bool ConfigDocument::validKey(std::string_view key) {
  if (key.empty() || hasBreak(key) || key.find('=') != std::string_view::npos) return false;
  // parse trims keys, so a key with outer blanks could not be found again after a reload.
  if (trim(key).size() != key.size()) return false;
  return key[0] != '[' && key[0] != '#' && key[0] != ';';
}

bool ConfigDocument::validValue(std::string_view value) { return !hasBreak(value); }

ConfigDocument ConfigDocument::parse(std::string_view text, const Reporter& report) {
  ConfigDocument doc;
  bool inSection = false;
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    // Stepping past the newline means that a final one adds no empty line: "a\n" gives one line,
    // not two.
    pos = end + 1;
    ++number;
    // Files with CR LF endings are accepted; the CR is dropped from the stored text.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view t = trim(raw);
    Line line{Kind::Blank, std::string(raw), {}, {}, number};
    if (t.empty()) {
      line.kind = Kind::Blank;
    } else if (raw.find('\0') != std::string_view::npos) {
      line.kind = Kind::Malformed;
      if (report) report(number, "binary data in the line");
    } else if (t[0] == '#' || t[0] == ';') {
      line.kind = Kind::Comment;
    } else if (t[0] == '[') {
      if (t.back() != ']' || t.size() < 2) {
        line.kind = Kind::Malformed;
        if (report) report(number, "section header without closing ']': \"" + std::string(t) + "\"");
      } else {
        line.kind = Kind::Section;
        // The name is taken as it stands between the brackets, inner blanks included, and "[]"
        // gives an empty name.
        line.name = std::string(t.substr(1, t.size() - 2));
        inSection = true;
      }
    } else if (size_t eq = t.find('='); eq != std::string_view::npos && !trim(t.substr(0, eq)).empty()) {
      // A malformed header leaves this flag alone, so entries below it still belong to the last
      // good section, or are refused if there was none.
      if (!inSection) {
        line.kind = Kind::Malformed;
        if (report) report(number, "entry before any section: \"" + std::string(t) + "\"");
      } else {
        line.kind = Kind::Entry;
        // The split is at the first '=', so "a = b = c" gives key "a" and value "b = c".
        line.name = std::string(trim(t.substr(0, eq)));
        line.value = std::string(trim(t.substr(eq + 1)));
      }
    } else {
      line.kind = Kind::Malformed;
      if (report) report(number, "neither a section, an entry \"key = value\" nor a comment: \"" + std::string(t) + "\"");
    }
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

std::vector<std::string> ConfigDocument::sections() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) {
    if (l.kind != Kind::Section) continue;
    bool seen = false;
    for (const std::string& s : out) seen = seen || s == l.name;
    if (!seen) out.push_back(l.name);
  }
  return out;
}

bool ConfigDocument::hasSection(const std::string& section) const {
  for (const Line& l : lines_)
    if (l.kind == Kind::Section && l.name == section) return true;
  return false;
}

int ConfigDocument::findLine(const std::string& section, const std::string& key) const {
  int found = -1;
  bool in = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    // Sections of the same name act as one: the search goes on through all of them and a later
    // match replaces an earlier one.
    if (l.kind == Kind::Section) in = l.name == section;
    else if (in && l.kind == Kind::Entry && l.name == key) found = int(i);
  }
  return found;
}

const std::string* ConfigDocument::find(const std::string& section, const std::string& key, int* line) const {
  int i = findLine(section, key);
  if (i < 0) return nullptr;
  if (line) *line = lines_[i].number;
  // The pointer leads into lines_, so a later set may change the value or, by inserting a line,
  // leave the pointer dangling.
  return &lines_[i].value;
}

void ConfigDocument::set(const std::string& section, const std::string& key, const std::string& value) {
  int i = findLine(section, key);
  if (i >= 0) {
    lines_[i].value = value;
    // The value no longer comes from the parsed text, so the line number is dropped.
    lines_[i].number = 0;
    return;
  }
  Line entry{Kind::Entry, {}, key, value, 0};
  // The section's last occurrence: insert after its last non-blank line.
  int header = -1;
  for (size_t k = 0; k < lines_.size(); ++k)
    if (lines_[k].kind == Kind::Section && lines_[k].name == section) header = int(k);
  if (header < 0) {
    // A blank line sets the new section off from what precedes it, unless one is already there or
    // the document is empty.
    if (!lines_.empty() && lines_.back().kind != Kind::Blank) lines_.push_back({Kind::Blank, "", {}, {}, 0});
    lines_.push_back({Kind::Section, {}, section, {}, 0});
    lines_.push_back(std::move(entry));
    return;
  }
  size_t end = header + 1;
  while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
  size_t at = end;
  while (at > size_t(header) + 1 && lines_[at - 1].kind == Kind::Blank) --at;
  // With "[a]", "x = 1", a blank and "[b]" at 0 to 3, end is 3 and at steps back to 2, so the new
  // entry lands below "x = 1" and the blank still separates the sections. In a section without
  // entries, at stops right under the header.
  lines_.insert(lines_.begin() + at, std::move(entry));
}

std::string ConfigDocument::serialize() const {
  std::string out;
  for (const Line& l : lines_) {
    switch (l.kind) {
      // Headers and entries are rebuilt from their parts, so "a=1" is written as "a = 1"; the
      // other kinds use their raw text.
      case Kind::Section: out += "[" + l.name + "]"; break;
      case Kind::Entry: out += l.name + " = " + l.value; break;
      default: out += l.text; break;
    }
    out += '\n';
  }
  return out;
}

}  // namespace platform
