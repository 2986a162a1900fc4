#include "ui/pages/view/markup_limits.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "ui/pages/view/html_tags.h"

namespace zelvo::ui {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold others, or that the parser closes by itself when a sibling
// opens: they do not make a page deeper.
bool IsUncounted(const std::string& name) {
  return IsVoidElement(gumbo_tag_enum(name.c_str())) ||
         OneOf(name, {"html", "head", "body", "p", "li", "dt", "dd", "tr", "td", "th", "option", "optgroup",
                      "tbody", "thead", "tfoot", "colgroup", "caption", "rb", "rt", "rp", "rtc"});
}

// Elements whose content is text up to their own end tag.
bool HoldsRawText(std::string_view name) {
  return OneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
}

class MarkupLimiter {
 public:
  MarkupLimiter(std::string_view html, const MarkupLimits& limits) : html_(html), limits_(limits) {}

  LimitedMarkup Run() {
    while (pos_ < html_.size() && !cut_) {
      const std::size_t lt = html_.find('<', pos_);
      if (lt == kNone) break;
      pos_ = lt;
      Markup();
    }
    if (!cut_) CopyTo(html_.size());
    return {std::move(out_), cut_};
  }

 private:
  // Where a tag ends, and where its first attribute beyond the limit begins.
  struct TagScan {
    std::size_t end = kNone;         // after the ">"; kNone when the page ends inside the tag
    std::size_t extraFrom = kNone;   // kNone when the tag is within the limit
  };

  void Markup() {
    const std::string_view rest = html_.substr(pos_);
    if (rest.starts_with("<!--")) {
      // "<!-->" and "<!--->" are whole comments too, hence the search from the "<!".
      SkipPast(html_.find("-->", pos_ + 2), 3);
    } else if (rest.starts_with("<!") || rest.starts_with("<?") ||
               (rest.starts_with("</") && rest.size() > 2 && !IsAsciiLetter(rest[2]))) {
      SkipPast(html_.find('>', pos_), 1);
    } else if (rest.starts_with("</")) {
      EndTag();
    } else if (rest.size() > 1 && IsAsciiLetter(rest[1])) {
      StartTag();
    } else {
      ++pos_;
    }
  }

  void SkipPast(std::size_t found, std::size_t length) { pos_ = found == kNone ? html_.size() : found + length; }

  std::string ReadName(std::size_t from) const {
    std::string name;
    while (from < html_.size() && !IsTagSpace(html_[from]) && html_[from] != '/' && html_[from] != '>') {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(html_[from++])));
    }
    return name;
  }

  // Reads the attributes from `at` (after the tag name) as the parser's tokenizer does.
  TagScan ScanTag(std::size_t at) const {
    const std::size_t size = html_.size();
    TagScan scan;
    std::size_t attributes = 0;
    while (at < size) {
      while (at < size && (IsTagSpace(html_[at]) || html_[at] == '/')) ++at;
      if (at >= size) break;
      if (html_[at] == '>') {
        scan.end = at + 1;
        return scan;
      }
      if (++attributes > limits_.maxAttributes && scan.extraFrom == kNone) scan.extraFrom = at;
      ++at;  // a name's first character may be anything, even "="
      while (at < size && !IsTagSpace(html_[at]) && html_[at] != '/' && html_[at] != '>' && html_[at] != '=') ++at;
      while (at < size && IsTagSpace(html_[at])) ++at;
      if (at >= size || html_[at] != '=') continue;
      ++at;
      while (at < size && IsTagSpace(html_[at])) ++at;
      if (at < size && (html_[at] == '"' || html_[at] == '\'')) {
        const std::size_t close = html_.find(html_[at], at + 1);
        at = close == kNone ? size : close + 1;
      } else {
        while (at < size && !IsTagSpace(html_[at]) && html_[at] != '>') ++at;
      }
    }
    return scan;
  }

  void EndTag() {
    const std::string name = ReadName(pos_ + 2);
    const auto open = std::find(open_.rbegin(), open_.rend(), name);
    if (open != open_.rend()) open_.erase(std::prev(open.base()), open_.end());
    // End tags carry no attributes the page uses, but the tokenizer still reads and compares
    // every one of them.
    const TagScan scan = ScanTag(pos_ + 2 + name.size());
    DropExtraAttributes(scan);
    pos_ = scan.end == kNone ? html_.size() : scan.end;
  }

  void StartTag() {
    const std::size_t start = pos_;
    const std::string name = ReadName(start + 1);
    const TagScan scan = ScanTag(start + 1 + name.size());
    const std::size_t end = scan.end == kNone ? html_.size() : scan.end;
    if (name == "plaintext") {
      pos_ = html_.size();
      return;
    }
    if (++tags_ > limits_.maxTags || (StartsLine(gumbo_tag_enum(name.c_str())) && ++lineTags_ > limits_.maxLineTags)) {
      CopyTo(start);
      cut_ = true;
      return;
    }
    const bool counted = !HoldsRawText(name) && !IsUncounted(name);
    if (counted && open_.size() >= limits_.maxDepth) {
      CopyTo(start);
      copied_ = end;
    } else {
      if (counted) open_.push_back(name);
      DropExtraAttributes(scan);
    }
    pos_ = end;
    if (HoldsRawText(name)) SkipRawText(name);
  }

  // A tag the page ends inside (as a page cut to its size limit may) loses its extra
  // attributes too and stays unclosed, as the parser would have read it.
  void DropExtraAttributes(const TagScan& scan) {
    if (scan.extraFrom == kNone) return;
    CopyTo(scan.extraFrom);
    if (scan.end == kNone) {
      copied_ = html_.size();
      return;
    }
    out_ += '>';
    copied_ = scan.end;
  }

  void SkipRawText(const std::string& name) {
    const std::string closing = "</" + name;
    while (pos_ < html_.size()) {
      const std::size_t lt = html_.find("</", pos_);
      if (lt == kNone) break;
      const std::string_view candidate = html_.substr(lt, closing.size());
      const bool matches = std::equal(candidate.begin(), candidate.end(), closing.begin(), closing.end(),
                                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
      if (matches) {
        pos_ = lt;
        return;
      }
      pos_ = lt + 2;
    }
    pos_ = html_.size();
  }

  void CopyTo(std::size_t end) {
    if (end > copied_) out_ += html_.substr(copied_, end - copied_);
    copied_ = std::max(copied_, end);
  }

  std::string_view html_;
  MarkupLimits limits_;
  std::size_t pos_ = 0;
  std::size_t copied_ = 0;
  std::size_t tags_ = 0;
  std::size_t lineTags_ = 0;
  bool cut_ = false;
  std::vector<std::string> open_;
  std::string out_;
};

}  // namespace

LimitedMarkup LimitMarkup(std::string_view html, const MarkupLimits& limits) {
  return MarkupLimiter(html, limits).Run();
}

}  // namespace zelvo::ui
