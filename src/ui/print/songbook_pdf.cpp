#include "ui/print/songbook_pdf.h"

#include <QDir>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <stdexcept>

#include "core/app/constants.h"
#include "core/io/atomic_file.h"
#include "core/songbook/book_outline.h"
#include "core/songbook/printed_title.h"
#include "ui/print/pdf_outline.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::print {
namespace {

constexpr double kMarginMillimetres = 15;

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
  writer.setTitle(FromCp1251(plan.Kind == songbook::BookKind::Text ? songbook::PrintedTitle(plan.Heading) : plan.Heading));
  writer.setCreator(QString::fromUtf8(kApplicationTitleUtf8.data(), static_cast<qsizetype>(kApplicationTitleUtf8.size())));
}

struct DrawnBook {
  std::vector<int> ItemPages;
  int Pages = 0;
  int IndexPage = 0;
};

// Draws the pages into `pdf` (a file Qt's writer may fill).
DrawnBook DrawPages(const SongbookRequest& request, QIODevice& pdf, const BookProgress& progress) {
  BookDrawer drawer(*request.Archive, request.TextKey, request.Plan, request.Style, progress);
  QPdfWriter writer(&pdf);
  SetUpWriter(writer, request);
  std::optional<std::vector<int>> itemPages = drawer.MeasureAndDraw(writer);
  if (!itemPages) throw std::runtime_error("cannot write the PDF pages");
  return {std::move(*itemPages), drawer.PageCount(), drawer.IndexPage()};
}

}  // namespace

std::vector<Bookmark> BookmarksOf(const songbook::BookPlan& plan, const std::vector<int>& itemPages, int indexPage) {
  std::vector<Bookmark> marks = ToBookmarks(songbook::BuildOutline(plan, itemPages));
  if (indexPage > 0) marks.push_back({"Алфавитный указатель", indexPage, {}});
  return marks;
}

int WriteSongbookPdf(const SongbookRequest& request, const std::filesystem::path& target,
                      const BookProgress& progress) {
  if (!request.Archive) throw std::invalid_argument("a songbook needs the library");
  int pages = 0;
  WriteFileAtomicallyWith(target, [&](const std::filesystem::path& temporary) {
    // Qt's pages go to a file of their own first: the outline is added while copying it.
    QTemporaryFile drawn(QDir::tempPath() + QStringLiteral("/zelvo-songbook-XXXXXX.pdf"));
    if (!drawn.open()) throw std::runtime_error("cannot make a temporary file: " + drawn.errorString().toStdString());
    const DrawnBook book = DrawPages(request, drawn, progress);
    if (!drawn.flush()) throw std::runtime_error("cannot write a temporary file: " + drawn.errorString().toStdString());
    WritePdfWithOutline(drawn.fileName().toStdString(), temporary, BookmarksOf(request.Plan, book.ItemPages, book.IndexPage));
    pages = book.Pages;
  });
  return pages;
}

}  // namespace zelvo::print
