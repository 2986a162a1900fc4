#pragma once
// Bookmarks (the document outline) for a PDF file that Qt's PDF writer made: Qt writes none,
// so they are added as an incremental update, the way PDF lets a file be amended: the file
// is copied as it is and the outline, a new catalogue naming it and their cross-reference
// table are appended. Only the catalogue and the page tree are read, so the memory taken
// does not grow with the pages' contents (rewriting the file with a PDF library holds
// every object of it in memory: a book of 30,000 texts took some 400 MB).
#include <filesystem>
#include <string>
#include <vector>

namespace zelvo::print {

struct Bookmark {
  std::string Title;  // UTF-8
  int Page = 1;       // 1-based
  std::vector<Bookmark> Children;
};

// Copies `source`, a file of Qt's PDF writer, with the bookmarks through the descriptor
// `target` (`targetName` names it in errors). The outline opens with the document. Pages
// beyond the document's last are taken as its last. Throws FileWriteError when a write
// fails, else std::runtime_error with the reason, also when `source` is not laid out as
// Qt's writer lays out its files.
void WritePdfWithOutline(const std::filesystem::path& source, int target, const std::filesystem::path& targetName,
                         const std::vector<Bookmark>& bookmarks);

}  // namespace zelvo::print
