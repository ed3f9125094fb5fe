#pragma once

#include <cstddef>

// The language in which the pages are shown.
namespace frontend {

// Stores the language at that position of engine::LanguageList(), and shows every page in it.
void ChooseLanguage(size_t position);

// Makes the language of the working cache the current one; true when that is a change. The pages
// then need RefreshAllPages.
bool AdoptCachedLanguage();

// The current language becomes the one to which a discard returns.
void KeepSessionLanguage();

// Hides the on-screen keyboard, and returns to the language that was kept last.
void RestoreSessionLanguage();

// Gives the platform the words of a stop in the current language, which it keeps aside: a stop for
// want of memory cannot look them up.
void PrepareStopWords();

}  // namespace frontend
