// The text form of a configuration file: "[section]" lines, "key = value"
// lines, blank lines and comments ('#' or ';'). The document keeps every
// line it read, so that a write changes only the lines it touches.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ConfigDocument {
 public:
  // Called once per line that is neither a section, an entry, a comment nor
  // blank (line numbers from 1). Such lines are ignored on reading and kept
  // as they stand on writing.
  using Reporter = std::function<void(int line, const std::string& what)>;

  static ConfigDocument parse(std::string_view text, const Reporter& report);

  // Distinct section names in the order of their first appearance.
  std::vector<std::string> sections() const;
  bool hasSection(const std::string& section) const;

  // The value of a key; when a section or a key repeats, the last one wins.
  // `line` receives the key's line in the parsed text (0 for a new key).
  const std::string* find(const std::string& section, const std::string& key, int* line = nullptr) const;

  // Sets a key: the winning occurrence is changed in place; a new key goes
  // after the last entry of the section's last occurrence; a new section is
  // appended at the end.
  void set(const std::string& section, const std::string& key, const std::string& value);

  std::string serialize() const;

  // Names and values that the text form can hold: no line breaks or NULs;
  // a key is not empty, has no '=' and no blank at either end and does not
  // start with '[', '#' or ';'; a section name has no ']'.
  static bool validSection(std::string_view section);
  static bool validKey(std::string_view key);
  static bool validValue(std::string_view value);

 private:
  enum class Kind { Blank, Comment, Section, Entry, Malformed };
  struct Line {
    Kind kind;
    std::string text;   // raw text for blank, comment and malformed lines
    std::string name;   // section name or key
    std::string value;  // entry value
    int number = 0;     // line in the parsed text; 0 when added since
  };
  // Index of the winning entry line, or -1.
  int findLine(const std::string& section, const std::string& key) const;

  std::vector<Line> lines_;
};

}  // namespace platform
