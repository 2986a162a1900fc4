#pragma once
// The three kinds of pages the main window shows, as windows-1251 text, for feeding the
// text view in tests.
#include <string>

#include "core/app/app_state.h"
#include "core/library/catalogue/track_text.h"
#include "core/text/lines.h"

namespace zelvo::test {

FontTP SampleFont();

std::string TrackPage(const TrackText& track, const FontTP& font);
std::string LibraryPage(const Lines& info, const FontTP& font);
std::string ArtistPage(const Lines& info, const FontTP& font, const std::string& tempPath);

// UTF-8 to the windows-1251 the pages are made of.
std::string Cp(const char* utf8);

}  // namespace zelvo::test
