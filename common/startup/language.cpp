/*
 * Derives the language code from the environment and keeps it in one heap buffer.
 */
#include "common/startup/language.h"

#include <cstdio>
#include <cstdlib>

#include "common/processing/index_names.h"
#include "common/records/vessel_list.h"

char* language = nullptr;

char* GetLanguage(const char* locale) {
  char* code = static_cast<char*>(std::calloc(5, 1));
  // For "_US" nothing is stored, and the zeroed buffer reads as an empty string.
  if (code && locale) std::sscanf(locale, "%4[^_]", code);
  return code;
}

void initLang(bool nameLists) {
  const char* ablang = std::getenv("ABLANG");
  if (!ablang) {
    setenv("ABLANG", "en_US", 0);
    ablang = "en_US";
  }
  // Pointers taken earlier from language dangle after this.
  std::free(language);
  language = GetLanguage(ablang);
  if (!nameLists) return;
  GetListIndex(language);
  GetListVessel(language);
}
