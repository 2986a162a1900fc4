/*
 * Writes a songbook as a PDF in two passes. DrawPages has a BookDrawer draw every page through
 * QPdfWriter into a temporary file, via a DescriptorDevice on that file's handle. WriteBook then
 * has WritePdfWithOutline copy the temporary file to the real descriptor, adding bookmarks built
 * from each item's page and the index page. WriteSongbookPdf first refuses a forbidden target,
 * then writes through the descriptor WriteFileAtomicallyWith supplies. WriteSongbookPdfTo writes
 * straight to a descriptor it is given.
 */
#include "ui/print/songbook_pdf.h"

#include <QDir>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <cstring>
#include <stdexcept>

#include "core/app/constants.h"
#include "core/io/atomic_file.h"
#include "core/library/archive/file_io.h"
#include "core/songbook/book_outline.h"
#include "core/songbook/printed_title.h"
#include "ui/print/descriptor_device.h"
#include "ui/print/pdf_outline.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::print {
namespace {

constexpr double kMarginMillimetres = 15;

// Recurses to keep the outline's tree shape, converting each title from cp1251 to UTF-8.
std::vector<Bookmark> ToBookmarks(const std::vector<songbook::OutlineNode>& nodes) {
  std::vector<Bookmark> marks;
  marks.reserve(nodes.size());
  for (const songbook::OutlineNode& node : nodes)
    marks.push_back({Cp1251ToUtf8(node.Title), node.Page, ToBookmarks(node.Children)});
  return marks;
}

void SetUpWriter(QPdfWriter& writer, const SongbookRequest& request) {
  writer.setPageSize(PageSizeOf(request.PaperSize));
  writer.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                        QPageLayout::Millimeter);
  const songbook::BookPlan& plan = request.Plan;
  // A single text is titled with the PrintedTitle form of its heading; a songbook with its heading
  // as it is.
  writer.setTitle(FromCp1251(plan.Kind == songbook::BookKind::Text ? songbook::PrintedTitle(plan.Heading) : plan.Heading));
  writer.setCreator(QString::fromUtf8(kApplicationTitleUtf8.data(), static_cast<qsizetype>(kApplicationTitleUtf8.size())));
}

struct DrawnBook {
  std::vector<int> ItemPages;
  int Pages = 0;
  int IndexPage = 0;
};

// Draws the pages into the open file `pdf`, every write checked.
DrawnBook DrawPages(const SongbookRequest& request, QFileDevice& pdf, const BookProgress& progress) {
  BookDrawer drawer(*request.Archive, request.TextKey, request.Plan, request.Style, progress);
  DescriptorDevice device(pdf.handle());
  std::optional<std::vector<int>> itemPages;
  {
    QPdfWriter writer(&device);
    SetUpWriter(writer, request);
    itemPages = drawer.MeasureAndDraw(writer);
  }
  // Checked before the drawing result, so a failed write is reported as FileWriteError with its
  // error number even if drawing also failed.
  if (const int error = device.Finish())
    throw FileWriteError("Cannot write a temporary file \"" + pdf.fileName().toStdString() + "\": " + std::strerror(error),
                         error);
  // MeasureAndDraw returned no page list.
  if (!itemPages) throw std::runtime_error("cannot write the PDF pages");
  return {std::move(*itemPages), drawer.PageCount(), drawer.IndexPage()};
}

// Qt's pages go to a file of their own first: the outline is added while copying it.
int WriteBook(const SongbookRequest& request, int descriptor, const std::filesystem::path& name,
              const BookProgress& progress) {
  if (!request.Archive) throw std::invalid_argument("a songbook needs the library");
  // QTemporaryFile replaces the X's with a unique name and removes the file when drawn goes out of
  // scope, after the copy below.
  QTemporaryFile drawn(QDir::tempPath() + QStringLiteral("/zelvo-songbook-XXXXXX.pdf"));
  if (!drawn.open()) throw std::runtime_error("cannot make a temporary file: " + drawn.errorString().toStdString());
  const DrawnBook book = DrawPages(request, drawn, progress);
  WritePdfWithOutline(drawn.fileName().toStdString(), descriptor, name,
                      BookmarksOf(request.Plan, book.ItemPages, book.IndexPage));
  return book.Pages;
}

}  // namespace

std::vector<Bookmark> BookmarksOf(const songbook::BookPlan& plan, const std::vector<int>& itemPages, int indexPage) {
  std::vector<Bookmark> marks = ToBookmarks(songbook::BuildOutline(plan, itemPages));
  // 0 means the book has no index. With the index on page 12, this bookmark is appended after all
  // the outline's bookmarks.
  if (indexPage > 0) marks.push_back({"Алфавитный указатель", indexPage, {}});
  return marks;
}

int WriteSongbookPdf(const SongbookRequest& request, const std::filesystem::path& target,
                      const BookProgress& progress) {
  if (!request.Archive) throw std::invalid_argument("a songbook needs the library");
  // Refused before anything is drawn or any file is created.
  RequireOutputTarget(target, LibraryFileId(*request.Archive));
  int pages = 0;
  // WriteBook's result reaches the caller through pages; its exceptions pass out of this call.
  WriteFileAtomicallyWith(target, [&](int descriptor) { pages = WriteBook(request, descriptor, target, progress); });
  return pages;
}

int WriteSongbookPdfTo(const SongbookRequest& request, int descriptor, const std::filesystem::path& name,
                       const BookProgress& progress) {
  return WriteBook(request, descriptor, name, progress);
}

FileId LibraryFileId(const TPAKFile& archive) {
  const archive_io::FileIdentity identity = archive.ActiveFile().Identity();
  // Device and inode identify the library's file even when the target names it by another path.
  return {identity.Device, identity.Inode};
}

}  // namespace zelvo::print
