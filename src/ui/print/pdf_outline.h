#pragma once
// Bookmarks (the document outline) for a PDF file that Qt's PDF writer made: Qt writes none,
// so the file is read and written again with qpdf, which keeps every page as it is and adds
// the outline to the document catalogue.
#include <filesystem>
#include <string>
#include <vector>

namespace zelvo::print {

struct Bookmark {
  std::string Title;  // UTF-8
  int Page = 1;       // 1-based
  std::vector<Bookmark> Children;
};

// Reads `source`, adds the bookmarks and writes the result through the descriptor `target`
// (`targetName` names it in errors). The outline opens with the document. Pages beyond the
// document's last are taken as its last. Throws FileWriteError when a write fails, else
// std::runtime_error with qpdf's reason on failure.
void WritePdfWithOutline(const std::filesystem::path& source, int target, const std::filesystem::path& targetName,
                         const std::vector<Bookmark>& bookmarks);

}  // namespace zelvo::print
