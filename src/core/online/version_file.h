#pragma once
// The version file of the program's web site ("new_version.txt") and what a check makes of
// it: a newer program version and a library update not yet applied are announced, one
// window each, the version first. Texts are windows-1251.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// The four tagged sections, each the exact text between its first opening tag and its
// first closing tag (blanks and line breaks included); a section without its opening tag
// is empty. A zero byte ends the file.
struct VersionFileSections {
  std::string Version;      // "[Version]" ... "[/Version]"
  std::string VersionInfo;  // "[VersionInfo]" ... "[/VersionInfo]"
  std::string Update;       // "[Update]" ... "[/Update]"
  std::string UpdateInfo;   // "[UpdateInfo]" ... "[/UpdateInfo]"
};

VersionFileSections ReadVersionFile(std::string_view text);

// What one announcement window shows.
struct NewItemTP {
  bool IsUpdate = false;  // a library update (true) or a program version (false)
  std::string NewName;    // the version text or the update's name
  std::string NewInfo;    // the description; empty when there is none
};

struct VersionCheckOutcome {
  std::vector<NewItemTP> Announcements;  // in the order they are shown, the version first
  bool NothingNew = false;               // "Новая версия не обнаружена" is to be said
};

// A file without a version says nothing. A version other than the program's own, compared
// exactly, is announced. The update is announced unless its name is empty or equals, case
// and all, the name of an applied update. Only a check the user asked for reports that
// nothing was found.
VersionCheckOutcome DecideAnnouncements(const VersionFileSections& file,
                                        const std::vector<std::string>& appliedUpdates, bool manualCheck);

}  // namespace zelvo
