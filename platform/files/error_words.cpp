/*
 * Turns an errno value into the system's message with its first letter in lower case.
 */
#include "platform/files/error_words.h"

#include <cctype>
#include <cstring>

namespace platform {

std::string errorInWords(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace platform
