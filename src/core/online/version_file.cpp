/*
 * Pulls the four tagged sections out of the version file and decides which announcements a check
 * shows.
 */
#include "core/online/version_file.h"

#include <algorithm>

#include "core/app/constants.h"
#include "core/online/tagged_part.h"

namespace zelvo {

VersionFileSections ReadVersionFile(std::string_view text) {
  // Text after the first zero byte cannot hold any section.
  if (const size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  return {TaggedPart(text, "[Version]", "[/Version]"), TaggedPart(text, "[VersionInfo]", "[/VersionInfo]"),
          TaggedPart(text, "[Update]", "[/Update]"), TaggedPart(text, "[UpdateInfo]", "[/UpdateInfo]")};
}

VersionCheckOutcome DecideAnnouncements(const VersionFileSections& file,
                                        const std::vector<std::string>& appliedUpdates, bool manualCheck) {
  VersionCheckOutcome outcome;
  // Without a version the file is not a version file at all (an error page, say): the
  // update is not looked at either.
  if (file.Version.empty()) return outcome;
  // Any difference from the program's own version text counts as new, including an older version
  // or added blanks.
  const bool newVersion = file.Version != kVersionText;
  if (newVersion) outcome.Announcements.push_back({false, file.Version, file.VersionInfo});
  // Applied update names are matched exactly, with letter case counting.
  const bool applied = std::find(appliedUpdates.begin(), appliedUpdates.end(), file.Update) != appliedUpdates.end();
  const bool newUpdate = !file.Update.empty() && !applied;
  if (newUpdate) outcome.Announcements.push_back({true, file.Update, file.UpdateInfo});
  // An automatic check that finds nothing stays silent; only a manual one asks for the message.
  outcome.NothingNew = manualCheck && !newVersion && !newUpdate;
  return outcome;
}

}  // namespace zelvo
