#pragma once
// The steps of the program's start, told one by one to an observer as each ends. The
// program itself leaves the observer empty; the start-up benchmark times the steps with it.
#include <functional>
#include <string_view>

namespace zelvo {

using StartupObserver = std::function<void(std::string_view step)>;

namespace startup_step {
inline constexpr std::string_view kApplication = "application object, font, translation";
inline constexpr std::string_view kDecision = "settings and start-up decision";
inline constexpr std::string_view kControls = "window controls and stored settings";
inline constexpr std::string_view kLibraryOpened = "library opened (archive, totals, catalogue)";
inline constexpr std::string_view kArtistBox = "artist box filled";
inline constexpr std::string_view kFirstLists = "first album and track lists";
inline constexpr std::string_view kWindowMade = "window made";
inline constexpr std::string_view kWindowShown = "window shown";
inline constexpr std::string_view kFirstPage = "first activation, library page";
}  // namespace startup_step

}  // namespace zelvo
