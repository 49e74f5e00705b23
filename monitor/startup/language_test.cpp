/*
 * Checks how a locale name is cut and what initLang does with and without ABLANG. The second test
 * changes the process environment and leaves ABLANG unset.
 */
#include "monitor/startup/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "monitor/state/start_globals.h"

namespace {

TEST(Language, CodeBeforeTheUnderscore) {
  struct Case {
    const char* locale;
    // "zh-Hans_CN" reaches the limit of four characters before its underscore, and "_US" has
    // nothing in front of it.
    const char* code;
  } cases[] = {{"en_US", "en"}, {"fr_FR", "fr"}, {"de", "de"}, {"zh-Hans_CN", "zh-H"}, {"_US", ""}};
  for (const Case& c : cases) {
    char* code = GetLanguage(c.locale);
    EXPECT_STREQ(code, c.code) << c.locale;
    free(code);
  }
}

TEST(Language, DefaultsToEnglishAndSetsAblang) {
  unsetenv("ABLANG");
  initLang();
  EXPECT_STREQ(language, "en");
  EXPECT_STREQ(getenv("ABLANG"), "en_US");
  setenv("ABLANG", "fr_FR", 1);
  initLang();
  EXPECT_STREQ(language, "fr");
  unsetenv("ABLANG");
}

}  // namespace
