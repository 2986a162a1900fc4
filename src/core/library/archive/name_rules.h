#pragma once
// The rules an entry name must keep to be reached as itself: by a lookup, in a folder
// listing and when extracted to disk. The library builder, the update check and the
// extraction hold every name they write or accept to them.
#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// Why `name` (windows-1251) breaks the rules, in English; nothing when it keeps them. A name
// is not empty; its folders and its file are joined by single "/" (no empty part, so no
// leading, trailing or doubled "/"); no part is "." or ".."; it holds no control character
// (CR and LF among them), no "\" and no ":" (adding an entry keeps only the text after the
// last of those two, so such a name would be stored as another). The length is the
// archive's own limit and is checked where names are written.
std::optional<std::string> EntryNameProblem(std::string_view name);

}  // namespace zelvo
