#include "ui/print/pdf_outline.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "core/io/atomic_file.h"
#include "core/io/block_writer.h"

namespace zelvo::print {
namespace {

namespace fs = std::filesystem;

constexpr std::streamoff kTailBytes = 1024;     // "startxref", its offset and "%%EOF"
constexpr std::streamoff kTrailerBytes = 4096;  // the trailer dictionary after the table
constexpr size_t kXrefEntryBytes = 20;
constexpr size_t kCopyChunk = 1 << 16;

[[noreturn]] void Unexpected(const std::string& what) {
  throw std::runtime_error("the drawn PDF file is not as expected: " + what);
}

// Up to `count` bytes of the file from `offset`.
std::string ReadAt(std::ifstream& in, std::streamoff offset, std::streamoff count) {
  in.clear();
  in.seekg(offset);
  std::string bytes(static_cast<size_t>(count), '\0');
  in.read(bytes.data(), count);
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

long long Number(const std::smatch& match, int group) { return std::stoll(match[group].str()); }

// What an incremental update of the file needs: where its cross-reference table is, its
// objects' count, the catalogue (number and dictionary), the information dictionary and the
// pages in their order.
struct DrawnPdf {
  long long XrefOffset = 0;
  long long Size = 0;
  long long Root = 0;
  long long Info = 0;
  std::string RootEntries;  // the catalogue's entries, without "<<" and ">>"
  std::vector<long long> Pages;
};

class DrawnPdfReader {
 public:
  explicit DrawnPdfReader(const fs::path& file) : in_(file, std::ios::binary) {
    if (!in_) throw std::runtime_error("cannot open " + file.string());
    in_.seekg(0, std::ios::end);
    size_ = in_.tellg();
  }

  DrawnPdf Read() {
    DrawnPdf pdf;
    const std::string tail = ReadAt(in_, std::max<std::streamoff>(0, size_ - kTailBytes), kTailBytes);
    std::smatch match;
    static const std::regex startxref(R"(startxref\s+(\d+)\s+%%EOF\s*$)");
    if (!std::regex_search(tail, match, startxref)) Unexpected("no startxref");
    pdf.XrefOffset = Number(match, 1);
    static const std::regex table(R"(^xref\s*\n0 (\d+)\s*\n)");
    const std::string head = ReadAt(in_, pdf.XrefOffset, 64);
    if (!std::regex_search(head, match, table)) Unexpected("no cross-reference table");
    xrefEntries_ = pdf.XrefOffset + match.length(0);
    pdf.Size = Number(match, 1);
    const std::string trailer =
        ReadAt(in_, xrefEntries_ + pdf.Size * static_cast<std::streamoff>(kXrefEntryBytes), kTrailerBytes);
    static const std::regex root(R"(/Root (\d+) 0 R)");
    static const std::regex info(R"(/Info (\d+) 0 R)");
    if (!trailer.starts_with("trailer") || !std::regex_search(trailer, match, root)) Unexpected("no catalogue");
    pdf.Root = Number(match, 1);
    if (std::regex_search(trailer, match, info)) pdf.Info = Number(match, 1);

    const std::string catalogue = Object(pdf.Root, pdf.Size);
    const size_t open = catalogue.find("<<");
    const size_t close = catalogue.rfind(">>");
    if (open == std::string::npos || close == std::string::npos || close < open) Unexpected("no catalogue dictionary");
    pdf.RootEntries = catalogue.substr(open + 2, close - open - 2);
    static const std::regex pagesRef(R"(/Pages (\d+) 0 R)");
    if (!std::regex_search(pdf.RootEntries, match, pagesRef)) Unexpected("no page tree");
    pdf.Pages = Kids(Object(Number(match, 1), pdf.Size));
    return pdf;
  }

 private:
  // The text of object `number` up to its "endobj"; objects of the catalogue and the page
  // tree hold no stream, and the tree holds ten bytes or so for each page.
  std::string Object(long long number, long long size) {
    if (number <= 0 || number >= size) Unexpected("an object out of the table");
    const std::string entry =
        ReadAt(in_, xrefEntries_ + number * static_cast<std::streamoff>(kXrefEntryBytes), kXrefEntryBytes);
    if (entry.size() != kXrefEntryBytes || entry[17] != 'n') Unexpected("a free object");
    const long long offset = std::stoll(entry.substr(0, 10));
    const std::string text = ReadAt(in_, offset, std::min<std::streamoff>(size_ - offset, 16 * size + 4096));
    if (!text.starts_with(std::to_string(number) + " 0 obj")) Unexpected("an object not where the table says");
    const size_t end = text.find("endobj");
    if (end == std::string::npos) Unexpected("an object without its end");
    return text.substr(0, end);
  }

  // The page objects of a page tree of one level, as Qt's writer makes it.
  static std::vector<long long> Kids(const std::string& tree) {
    const size_t kids = tree.find("/Kids");
    const size_t open = tree.find('[', kids);
    const size_t close = tree.find(']', open);
    if (kids == std::string::npos || open == std::string::npos || close == std::string::npos) Unexpected("no pages");
    std::vector<long long> pages;
    static const std::regex ref(R"((\d+) 0 R)");
    const std::string list = tree.substr(open + 1, close - open - 1);
    for (std::sregex_iterator it(list.begin(), list.end(), ref), end; it != end; ++it) pages.push_back(std::stoll((*it)[1]));
    static const std::regex count(R"(/Count (\d+))");
    std::smatch match;
    if (pages.empty() || !std::regex_search(tree, match, count) || Number(match, 1) != static_cast<long long>(pages.size()))
      Unexpected("a page tree of more than one level");
    return pages;
  }

  std::ifstream in_;
  std::streamoff size_ = 0;
  std::streamoff xrefEntries_ = 0;
};

// A PDF text string: UTF-16 with its byte order mark, in hexadecimal.
std::string TextString(const std::string& utf8) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  std::string hex = "<FEFF";
  char unit[5];
  for (const QChar c : text) {
    std::snprintf(unit, sizeof unit, "%04X", c.unicode());
    hex += unit;
  }
  return hex + ">";
}

// Appends the outline's objects, numbered from the table's end, and a new catalogue that
// names it; then the table of the new objects and a trailer pointing back to the old one.
class OutlineAppender {
 public:
  OutlineAppender(BlockWriter& out, std::streamoff end, const DrawnPdf& pdf)
      : out_(out), offset_(end), pdf_(pdf), next_(pdf.Size) {}

  void Append(const std::vector<Bookmark>& bookmarks) {
    const long long outlines = next_++;
    const int count = Children(outlines, bookmarks);
    Begin(outlines);
    Write("<< /Type /Outlines");
    if (!bookmarks.empty()) {
      Write(" /First " + Ref(firstOf_) + " /Last " + Ref(lastOf_));
    }
    Write(" /Count " + std::to_string(count) + " >>\nendobj\n");

    const long long rootOffset = offset_;
    Write(std::to_string(pdf_.Root) + " 0 obj\n<<" + pdf_.RootEntries + "/Outlines " + Ref(outlines) +
          (count > 0 ? " /PageMode /UseOutlines" : "") + "\n>>\nendobj\n");

    const long long xref = offset_;
    Write("xref\n0 1\n0000000000 65535 f \n" + std::to_string(pdf_.Root) + " 1\n" + Entry(rootOffset));
    Write(std::to_string(pdf_.Size) + " " + std::to_string(next_ - pdf_.Size) + "\n");
    for (const long long offset : offsets_) Write(Entry(offset));
    Write("trailer\n<< /Size " + std::to_string(next_) + " /Root " + Ref(pdf_.Root) +
          (pdf_.Info > 0 ? " /Info " + Ref(pdf_.Info) : "") + " /Prev " + std::to_string(pdf_.XrefOffset) +
          " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  }

 private:
  static std::string Ref(long long number) { return std::to_string(number) + " 0 R"; }
  static std::string Entry(long long offset) {
    char entry[kXrefEntryBytes + 1];
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offset);
    return entry;
  }

  void Write(const std::string& text) {
    out_.Append(text);
    offset_ += static_cast<long long>(text.size());
  }
  void Begin(long long number) {
    const auto index = static_cast<size_t>(number - pdf_.Size);
    if (offsets_.size() <= index) offsets_.resize(index + 1);
    offsets_[index] = offset_;
    Write(std::to_string(number) + " 0 obj\n");
  }

  // Writes the items of `bookmarks` as children of `parent`, each followed by its own
  // children; returns how many items lie below the parent (every level open), which its
  // /Count says. The first and last child's numbers are left in firstOf_ and lastOf_.
  int Children(long long parent, const std::vector<Bookmark>& bookmarks) {
    std::vector<long long> numbers(bookmarks.size());
    for (long long& number : numbers) number = next_++;
    int count = 0;
    for (size_t i = 0; i < bookmarks.size(); ++i) {
      const Bookmark& mark = bookmarks[i];
      const int below = Children(numbers[i], mark.Children);
      const long long first = firstOf_;
      const long long last = lastOf_;
      Begin(numbers[i]);
      const size_t page = static_cast<size_t>(std::clamp(mark.Page, 1, static_cast<int>(pdf_.Pages.size())) - 1);
      std::string item = "<< /Title " + TextString(mark.Title) + " /Parent " + Ref(parent) + " /Dest [" +
                         Ref(pdf_.Pages[page]) + " /XYZ null null null]";
      if (i > 0) item += " /Prev " + Ref(numbers[i - 1]);
      if (i + 1 < bookmarks.size()) item += " /Next " + Ref(numbers[i + 1]);
      if (!mark.Children.empty()) item += " /First " + Ref(first) + " /Last " + Ref(last) + " /Count " + std::to_string(below);
      Write(item + " >>\nendobj\n");
      count += 1 + below;
    }
    if (!numbers.empty()) {
      firstOf_ = numbers.front();
      lastOf_ = numbers.back();
    }
    return count;
  }

  BlockWriter& out_;
  long long offset_;
  const DrawnPdf& pdf_;
  long long next_;
  std::vector<long long> offsets_;  // of the objects from pdf_.Size on
  long long firstOf_ = 0;
  long long lastOf_ = 0;
};

// Copies the whole file; returns its size.
std::streamoff CopyFile(std::ifstream& in, BlockWriter& out) {
  std::vector<char> chunk(kCopyChunk);
  std::streamoff copied = 0;
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    out.Append(std::string_view(chunk.data(), static_cast<size_t>(in.gcount())));
    copied += in.gcount();
  }
  if (in.bad()) throw std::runtime_error("cannot read the drawn PDF file");
  return copied;
}

}  // namespace

void WritePdfWithOutline(const fs::path& source, int target, const fs::path& targetName,
                         const std::vector<Bookmark>& bookmarks) {
  const DrawnPdf pdf = DrawnPdfReader(source).Read();
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the drawn PDF file to add the bookmarks");
  BlockWriter out(target);
  const std::streamoff end = CopyFile(in, out);
  // The update starts on a line of its own.
  out.Append("\n");
  OutlineAppender(out, end + 1, pdf).Append(bookmarks);
  if (const int error = out.Flush())
    throw FileWriteError("Cannot write \"" + targetName.string() + "\": " + std::strerror(error), error);
}

}  // namespace zelvo::print
