/*
 * Fills lines greedily: words are taken one by one, and a line is closed when the next word would
 * make it too wide or the text has its own line feed. The whole candidate line is measured each
 * time, not a sum of word widths.
 */
#include "common/dialogs/text_wrap.h"

#include "platform/gui/pg_draw.h"

namespace {

int widthOf(const std::string& text, const char* font) {
  PhRect_t extent{};
  PfExtentText(&extent, nullptr, font, text.c_str(), 0);
  // Both edges belong to the extent, hence + 1; an empty text would otherwise measure 1.
  return text.empty() ? 0 : extent.lr.x - extent.ul.x + 1;
}

// A mark standing apart after its word (" ?", " !", " :") goes with it.
bool isLoneMark(const std::string& word) {
  return !word.empty() && word.find_first_not_of("?!:;.,") == std::string::npos;
}

}  // namespace

std::string wrapText(const std::string& text, const char* font, int width) {
  std::string out, line;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find_first_of(" \n", start);
    const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    // A word starting a line is not measured, so one that is too wide still gets placed.
    if (!line.empty() && widthOf(longer, font) > width) {
      const size_t last = line.rfind(' ');
      // With "save it" full and "?" next, the line breaks before "it" and goes on as "it ?". A
      // line of one word has no space to break at, so its mark goes down alone.
      if (isLoneMark(word) && last != std::string::npos) {
        out += line.substr(0, last) + "\n";
        line = line.substr(last + 1) + " " + word;
      } else {
        out += line + "\n";
        line = word;
      }
    } else {
      line = longer;
    }
    if (end == std::string::npos) break;
    if (text[end] == '\n') {
      out += line + "\n";
      line.clear();
    }
    start = end + 1;
  }
  return out + line;
}
