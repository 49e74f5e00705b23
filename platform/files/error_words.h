// The system's text of an error as it reads inside a sentence told to a
// user: "not a directory", "too many levels of symbolic links".
#pragma once
#include <string>

namespace platform {

std::string errorInWords(int error);

}  // namespace platform
