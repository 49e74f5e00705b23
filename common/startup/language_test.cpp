/*
 * Checks how the language code is cut from a locale and how initLang falls back to en_US, putting
 * the process-wide state back afterwards.
 */
#include "common/startup/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Language, CodeBeforeTheUnderscore) {
  struct Case {
    const char* locale;
    const char* code;
  } cases[] = {{"en_US", "en"}, {"fr_FR", "fr"}, {"de", "de"}, {"zh-Hans_CN", "zh-H"}, {"_US", ""}};
  for (const Case& c : cases) {
    char* code = GetLanguage(c.locale);
    EXPECT_STREQ(code, c.code) << c.locale;
    free(code);
  }
}

TEST(Language, DefaultsToEnglishAndSetsAblang) {
  // The language, ABLANG and the name lists go back as they were.
  const char* ablang = getenv("ABLANG");
  // Copied, because the setenv and unsetenv calls below may invalidate the pointer from getenv.
  const std::string savedAblang = ablang ? ablang : "";
  const std::string savedLanguage = language ? language : "";
  const bool hadLanguage = language != nullptr;
  unsetenv("ABLANG");
  initLang(false);
  EXPECT_STREQ(language, "en");
  EXPECT_STREQ(getenv("ABLANG"), "en_US");
  setenv("ABLANG", "fr_FR", 1);
  initLang(false);
  EXPECT_STREQ(language, "fr");
  if (ablang)
    setenv("ABLANG", savedAblang.c_str(), 1);
  else
    unsetenv("ABLANG");
  free(language);
  // initLang frees language, so the restored value must be a heap buffer; GetLanguage makes one.
  language = hadLanguage ? GetLanguage(savedLanguage.c_str()) : nullptr;
}

}  // namespace
