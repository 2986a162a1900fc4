#pragma once
// A songbook, or one text, written as a PDF file: pages drawn by Qt's PDF writer (fonts
// embedded, text searchable), bookmarks appended to Qt's file as an update, the file
// written beside the target and renamed over it, so a cancelled or failed book leaves no
// file behind.
#include <filesystem>
#include <string>
#include <vector>

#include "core/library/archive/pak_file.h"
#include "core/songbook/book_plan.h"
#include "ui/print/book_drawer.h"
#include "ui/print/book_style.h"
#include "ui/print/pdf_outline.h"

namespace zelvo::print {

struct SongbookRequest {
  const TPAKFile* Archive = nullptr;
  std::string TextKey;
  songbook::BookPlan Plan;
  BookStyle Style;
  Paper PaperSize = Paper::A4;
};

// Throws BookCancelled when `progress` stops it, FileWriteError when the target cannot be
// written, std::runtime_error when the PDF cannot be made. The target is then untouched.
// Returns the number of pages written.
int WriteSongbookPdf(const SongbookRequest& request, const std::filesystem::path& target,
                      const BookProgress& progress);

// The book's bookmarks: artist, album, text, titles in UTF-8, then the alphabetical index
// when `indexPage` is not 0.
std::vector<Bookmark> BookmarksOf(const songbook::BookPlan& plan, const std::vector<int>& itemPages, int indexPage);

}  // namespace zelvo::print
