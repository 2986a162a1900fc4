#pragma once
// A small library archive in a temporary folder, written byte by byte in the archive
// layout by the shared test encoder, and an AppState opened on it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app_state.h"
#include "core/text/lines.h"
#include "support/temp_folder.h"

namespace zelvo::testing_support {

// windows-1251 texts of the fixture.
struct FixtureNames {
  std::string Artist;      // "Группа", also AlbumInfo.Artist
  std::string Album;       // "Альбом"
  std::string Track;       // "03. Имя", stored
  std::string Missing;     // "04. Нет", listed nowhere in the archive
  Lines TrackLines;        // the stored track's lines
  std::string Picture;     // the artist picture's bytes
  Lines ArtistInfo;        // "Text/Группа/info"
  Lines LibraryInfo;       // "Text/info"
  std::string BareArtist;  // an artist with neither information nor picture
};

const FixtureNames& Names();

// The fixture library in a fresh temporary folder, removed on destruction.
class LibraryFixture {
 public:
  LibraryFixture();

  AppState& State() { return *state_; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  std::filesystem::path TempPath() const { return folder_ / "temp"; }

 private:
  test::TempFolder folder_;  // outlives the state, which holds the archive open
  std::unique_ptr<AppState> state_;
};

}  // namespace zelvo::testing_support
