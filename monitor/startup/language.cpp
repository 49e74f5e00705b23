/*
 * Cuts the language code out of a locale name and passes it to both list loaders, so `language`
 * must be set before they are called.
 */
#include "monitor/startup/language.h"

#include <cstdio>
#include <cstdlib>

#include "common/processing/index_names.h"
#include "common/records/vessel_list.h"
#include "monitor/state/start_globals.h"

// The caller owns the buffer and releases it with free; it is null when the allocation fails.
char* GetLanguage(const char* locale) {
  char* code = static_cast<char*>(calloc(5, 1));
  // The zeroed buffer is already an empty string if sscanf matches nothing, as with "_US".
  if (code && locale) sscanf(locale, "%4[^_]", code);
  return code;
}

void initLang() {
  const char* ablang = getenv("ABLANG");
  if (ablang) {
    language = GetLanguage(ablang);
  } else {
    language = GetLanguage("en_US");
    setenv("ABLANG", "en_US", 0);
  }
  GetListIndex(language);
  GetListVessel(language);
}
