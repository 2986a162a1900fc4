#pragma once
// PDF files read back with real readers: poppler's pdfinfo, pdftotext and pdffonts, and
// pypdf for the outline. Tests check what a reader of the file would meet.
#include <filesystem>
#include <string>
#include <vector>

namespace zelvo::test {

struct PdfInfo {
  int Pages = 0;
  std::string PageSize;  // as pdfinfo says it, e.g. "595 x 842 pts (A4)"
  std::string Title;
};
PdfInfo ReadPdfInfo(const std::filesystem::path& file);

// The text of one page (1-based) as pdftotext extracts it keeping the layout, UTF-8.
std::string PdfPageText(const std::filesystem::path& file, int page);

struct PdfFont {
  std::string Name;
  bool Embedded = false;
  bool HasUnicodeMap = false;
};
std::vector<PdfFont> ReadPdfFonts(const std::filesystem::path& file);

// A word of the document where a reader sees it: pdftotext's boxes, in points from the
// page's top left.
struct PdfWord {
  int Page = 0;  // 1-based
  double Top = 0;
  double Bottom = 0;
  double Left = 0;
  std::string Text;  // UTF-8; &amp; &lt; &gt; &quot; as characters
};
std::vector<PdfWord> ReadPdfWords(const std::filesystem::path& file);

// The outline as lines "depth<TAB>title<TAB>page" (depth from 0, page 1-based).
std::vector<std::string> ReadPdfOutline(const std::filesystem::path& file);

// The lines of the text without the blanks around them; empty lines dropped.
std::vector<std::string> NonEmptyLines(const std::string& text);

}  // namespace zelvo::test
