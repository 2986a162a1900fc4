#include "ui/pages/view/nesting_limit.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "ui/pages/view/html_tags.h"

namespace zelvo::ui {
namespace {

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

class NestingLimiter {
 public:
  NestingLimiter(std::string_view html, std::size_t maxDepth) : html_(html), maxDepth_(maxDepth) {}

  std::string Run() {
    while (pos_ < html_.size()) {
      const std::size_t lt = html_.find('<', pos_);
      if (lt == std::string_view::npos) break;
      pos_ = lt;
      Markup();
    }
    CopyTo(html_.size());
    return out_;
  }

 private:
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

  void SkipPast(std::size_t found, std::size_t length) {
    pos_ = found == std::string_view::npos ? html_.size() : found + length;
  }

  std::string ReadName(std::size_t from) const {
    std::string name;
    while (from < html_.size() && !IsTagSpace(html_[from]) && html_[from] != '/' && html_[from] != '>') {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(html_[from++])));
    }
    return name;
  }

  // The position after the ">" that ends the tag at pos_, quoted attribute values skipped.
  std::size_t TagEnd() const {
    std::size_t at = pos_ + 1;
    char quote = 0;
    char previous = 0;
    for (; at < html_.size(); ++at) {
      const char c = html_[at];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if ((c == '"' || c == '\'') && previous == '=') {
        quote = c;
      } else if (c == '>') {
        return at + 1;
      }
      if (!IsTagSpace(c)) previous = c;
    }
    return html_.size();
  }

  void EndTag() {
    const std::string name = ReadName(pos_ + 2);
    const auto open = std::find(open_.rbegin(), open_.rend(), name);
    if (open != open_.rend()) open_.erase(std::prev(open.base()), open_.end());
    pos_ = TagEnd();
  }

  void StartTag() {
    const std::string name = ReadName(pos_ + 1);
    const std::size_t end = TagEnd();
    if (name == "plaintext") {
      pos_ = html_.size();
      return;
    }
    if (HoldsRawText(name)) {
      pos_ = end;
      SkipRawText(name);
      return;
    }
    if (!IsUncounted(name)) {
      if (open_.size() >= maxDepth_) {
        CopyTo(pos_);
        copied_ = end;
      } else {
        open_.push_back(name);
      }
    }
    pos_ = end;
  }

  void SkipRawText(const std::string& name) {
    const std::string closing = "</" + name;
    while (pos_ < html_.size()) {
      const std::size_t lt = html_.find("</", pos_);
      if (lt == std::string_view::npos) break;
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
  std::size_t maxDepth_;
  std::size_t pos_ = 0;
  std::size_t copied_ = 0;
  std::vector<std::string> open_;
  std::string out_;
};

}  // namespace

std::string LimitNesting(std::string_view html, std::size_t maxDepth) {
  return NestingLimiter(html, maxDepth).Run();
}

}  // namespace zelvo::ui
