// The language of the texts, from ABLANG ("en_US" when absent), shared by
// the three programs.
#pragma once

extern char* language;  // the language code: ABLANG before its "_", at most 4 characters

// The part of `locale` before the first "_", at most 4 characters, in a new
// 5-byte buffer.
char* GetLanguage(const char* locale);
// Sets `language`, and ABLANG when absent; with `nameLists` also loads the
// index names and the vessel list of the language (the examination programs).
void initLang(bool nameLists = true);
