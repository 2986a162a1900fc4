#pragma once
// What the rows of the search window show: the tracks of one search, each by a number, read
// where they already lie rather than copied into rows. A live search's tracks are candidates
// of the library's walk; the rows kept from the last search are its list of results.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/app/app_state.h"
#include "core/search/search_library.h"

namespace zelvo {

class FoundTracks {
 public:
  virtual ~FoundTracks() = default;
  virtual std::string_view Artist(std::uint32_t track) const = 0;
  virtual std::string_view Album(std::uint32_t track) const = 0;
  virtual std::string_view Title(std::uint32_t track) const = 0;
  tlist Result(std::uint32_t track) const { return {std::string(Artist(track)), std::string(Album(track)), std::string(Title(track)), {}}; }
};

// Candidates of a library, by their number in the walk.
class LibraryTracks final : public FoundTracks {
 public:
  explicit LibraryTracks(std::shared_ptr<const search::SearchLibrary> library) : library_(std::move(library)) {}
  std::string_view Artist(std::uint32_t track) const override { return library_->Artists()[Of(track).artist]; }
  std::string_view Album(std::uint32_t track) const override { return library_->Albums()[Of(track).album]; }
  std::string_view Title(std::uint32_t track) const override { return library_->TrackName(Of(track)); }

 private:
  const search::Candidate& Of(std::uint32_t track) const { return library_->Candidates()[track]; }
  std::shared_ptr<const search::SearchLibrary> library_;
};

// Results by their position in a list, which must outlive this and stay unchanged.
class ListedTracks final : public FoundTracks {
 public:
  explicit ListedTracks(const std::vector<tlist>& results) : results_(results) {}
  std::string_view Artist(std::uint32_t track) const override { return results_[track].Artist; }
  std::string_view Album(std::uint32_t track) const override { return results_[track].Album; }
  std::string_view Title(std::uint32_t track) const override { return results_[track].Title; }

 private:
  const std::vector<tlist>& results_;
};

}  // namespace zelvo
