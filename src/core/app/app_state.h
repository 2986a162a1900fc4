#pragma once
// The state that the windows share for the whole run. One AppState is owned by the
// application and handed to the code that needs it. Texts are windows-1251.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/constants.h"
#include "core/library/archive/pak_file.h"
#include "core/library/catalogue/collation.h"
#include "core/search/search_cache.h"
#include "core/text/colour_text.h"

namespace zelvo {

struct ProgramTP {
  bool CheckNewVersion = false;
  bool SavePositionForm = false;
  bool SaveArtist = false;
  bool IconTray = false;
  bool MinToTray = false;
  bool CloseToTray = false;
  bool SearchRegister = false;
  bool Up = false;
  bool ShowLogo = false;
  std::string Path;      // the executable's folder, with a trailing separator
  std::string TempPath;  // the program's temporary folder, with a trailing separator
};

struct FontTP {
  std::string FontName;
  std::string DefFontName;
  std::int32_t FontSize = 0;
  std::int32_t DefFontSize = 0;
  TColor ColorName = 0;
  TColor ColorInfo = 0;
  TColor ColorText = 0;
  TColor ColorRefrain = 0;
};

struct InfoAlbumTP {
  std::string Artist;
  std::string Album;
  std::string Year;
  std::string Image;
  std::string Description;  // lines 4 and later of the info entry, each followed by CR LF
  std::int32_t TrackCount = 0;
};

// One record of the artist catalogue or of the last search's results.
struct tlist {
  std::string Artist;
  std::string Album;  // search results only
  std::string Title;  // search results only
  std::string Count;  // artist catalogue only: the artist's number of texts, in decimal
};

enum PageKindValue : std::int32_t { kTrackPage = 0, kLibraryPage = 1, kArtistPage = 2 };

struct AppState {
  ProgramTP ProgramInfo;
  FontTP FontInfo;
  InfoAlbumTP AlbumInfo;

  TPAKFile PakFile;
  // The update window's worker reads or replaces PakFile: nothing else may touch it until
  // this is false again. Set and cleared on the interface thread.
  bool UpdateRunning = false;
  std::string DataFileName;
  // The library's file as start-up found it (UTF-8 path); empty: DataFileName beside the
  // executable, in ProgramInfo.Path.
  std::filesystem::path LibraryFile;
  // Set when the library lies in a folder that all users share and this one may not write
  // (an installed package's): the library is then opened for reading only, and an update
  // writes this copy in the user's data folder instead. Empty otherwise.
  std::filesystem::path LibraryUserCopy;
  bool LibraryOpen = false;
  SortedTextList HiddenArtists;
  std::vector<tlist> ArtistChain;
  std::vector<tlist> SearchResults;
  std::string SearchQuery;  // what the last search looked for, for the songbook of its rows
  // The search's view of PakFile, kept between searches (declared after PakFile: it stops
  // reading it before the archive goes).
  search::SearchCache Search;

  std::int32_t CurrentTrackIndex = -1;
  std::int32_t ArtistsTotal = 0;
  std::int32_t AlbumsTotal = 0;
  std::int32_t TextsTotal = 0;
  std::int32_t PageKind = kTrackPage;
  std::string TempImageFile;

  std::int32_t SearchTabRequest = 0;
  std::string SavedPhrase;
  std::int32_t ArtistListScroll = 0;
  bool NewsWindowOpen = false;

  // Settings with built-in defaults (see constants.h).
  std::string WebSite{kDefaultWebSite};
  std::string TextKey{kDefaultTextKey};

  // The text view's zoom in percent of the pages' own sizes (setting "Zoom" under "Font").
  std::int32_t TextZoom = 100;
  // The zoom of the text in full screen, kept apart ("FullScreenZoom" under "Font").
  std::int32_t FullScreenZoom = 150;
  // The phrase of the last phrase search, to show where it stands in a text opened from its
  // results; empty after a title search.
  std::string FoundPhrase;
  bool FoundPhraseCaseSensitive = false;
};

}  // namespace zelvo
