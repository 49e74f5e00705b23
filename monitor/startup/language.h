// The language of the texts, the index names and the vessel list, from
// ABLANG ("en_US" when absent).
#pragma once

// The part of `locale` before the first "_", at most 4 characters, in a new
// 5-byte buffer.
char* GetLanguage(const char* locale);
// Sets `language`, ABLANG when absent, and loads the index names and the
// vessel list of the language.
void initLang();
