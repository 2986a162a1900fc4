#pragma once
// A songbook, or one text, written as a PDF file: pages drawn by Qt's PDF writer (fonts
// embedded, text searchable), bookmarks appended to Qt's file as an update, the file
// written beside the target and renamed over it, so a cancelled or failed book leaves no
// file behind and the file it would have replaced as it was. Every write is checked.
#include <filesystem>
#include <string>
#include <vector>

#include "core/io/output_target.h"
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

// Throws OutputRefusedError before anything is drawn when the target is the library, is
// not a regular file or may not be written (see CheckOutputTarget); BookCancelled when
// `progress` stops it, FileWriteError when a write fails, std::runtime_error when the PDF
// cannot be made. The target is then untouched. Returns the number of pages written.
int WriteSongbookPdf(const SongbookRequest& request, const std::filesystem::path& target,
                      const BookProgress& progress);

// The same into a descriptor opened for writing (standard output), named `name` in errors.
// What was written before a failure stays written.
int WriteSongbookPdfTo(const SongbookRequest& request, int descriptor, const std::filesystem::path& name,
                       const BookProgress& progress);

// The file of the open library, which a book must never replace.
FileId LibraryFileId(const TPAKFile& archive);

// The book's bookmarks: artist, album, text, titles in UTF-8, then the alphabetical index
// when `indexPage` is not 0.
std::vector<Bookmark> BookmarksOf(const songbook::BookPlan& plan, const std::vector<int>& itemPages, int indexPage);

}  // namespace zelvo::print
