// OpenLyrics 0.9 (XML) through libxml2, read with no network and no document type: a file
// that declares one (and so could declare entities) is refused before its subset is read.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <map>
#include <memory>

#include "core/songs/song_formats.h"
#include "core/songs/source_decoding.h"
#include "core/songs/stanza_collector.h"
#include "core/text/cp1251.h"

namespace zelvo::songs {
namespace {

constexpr const char* kNamespace = "http://openlyrics.info/namespace/2009/song";

// The author types and the words that stand before their names in the library.
struct AuthorType {
  const char* Type;
  std::string_view Label;  // windows-1251, with ": "
};
constexpr AuthorType kAuthorTypes[] = {
    {"words", "\xD1\xEB\xEE\xE2\xE0: "},                          // "Слова: "
    {"music", "\xCC\xF3\xE7\xFB\xEA\xE0: "},                      // "Музыка: "
    {"translation", "\xCF\xE5\xF0\xE5\xE2\xEE\xE4: "},            // "Перевод: "
    {"arrangement", "\xC0\xF0\xE0\xED\xE6\xE8\xF0\xEE\xE2\xEA\xE0: "},  // "Аранжировка: "
};

// True only for an element node with exactly this name; a null node gives false, which lets chains
// of Child calls run on absent parents.
bool Named(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The first direct child element with the name, or null; a null parent gives null, so
// Child(Child(properties, "titles"), "title") is simply null when any step is missing.
const xmlNode* Child(const xmlNode* parent, const char* name) {
  for (const xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
    if (Named(child, name)) return child;
  return nullptr;
}

// Copies the attribute's value into a std::string and frees the libxml2 buffer; an absent
// attribute reads as empty, so a missing name or type cannot be told from an empty one.
std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// All the text beneath the node, descendants included, as one string.
std::string TextOf(const xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

int LineOf(const xmlNode* node) { return static_cast<int>(xmlGetLineNo(node)); }

// Whitespace runs (the file's own line breaks and indentation) read as one blank.
std::string Collapsed(std::string_view text) {
  std::string out;
  // Nothing is pushed while out is empty, so leading whitespace vanishes, but a trailing run still
  // leaves one blank; e.g. "\n  a \n b\n" becomes "a b ", which is why callers trim the result.
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Counts levels of elements from this node down, the node itself being one:
// <song><lyrics><verse/></lyrics></song> gives 3. It is recursive and runs on the tree the parser
// has already built.
int Depth(const xmlNode* node) {
  int deepest = 0;
  for (const xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) deepest = std::max(deepest, Depth(child));
  return deepest + 1;
}

// A document type stops the parser before its subset is read, so no entity is ever declared.
struct ParseGuard {
  // Set by RefuseDocumentType; during one ReadOpenLyrics call the parser context's _private points
  // at it.
  bool declarations = false;
};

// Installed as the SAX internalSubset hook, so libxml2 calls it when a DOCTYPE appears; the
// context is the parser, whose _private holds the ParseGuard. Stopping here ends parsing before
// the subset is read, and the flag tells the caller why the document is incomplete.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  static_cast<ParseGuard*>(parser->_private)->declarations = true;
  xmlStopParser(parser);
}

// Swallows libxml2's error and warning messages so nothing is printed; the reason is read back
// afterwards from xmlCtxtGetLastError.
void Quiet(void*, const char*, ...) {}

// Deleters so that unique_ptr frees the document and the parser context on every return path.
struct DocumentFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ParserFree {
  void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};

// The lyrics of one <lines>: text, <br/> breaks, the text of <tag> and of wrapping <chord>;
// comments and chord names left out.
class LinesReader {
 public:
  explicit LinesReader(TextMapper& mapper) : mapper_(mapper) {}

  // One use per reader, since lines_ is moved out. The closing Break flushes the text after the
  // last <br/>, so "a<br/>b" gives two lines and "a<br/>" gives "a" and an empty line, which the
  // caller turns into a stanza gap.
  std::vector<std::string> Read(const xmlNode* lines) {
    Walk(lines);
    Break(LineOf(lines));
    return std::move(lines_);
  }

 private:
  void Walk(const xmlNode* node) {
    for (const xmlNode* child = node->children; child; child = child->next) {
      // Text and CDATA both add to the pending line; line_ keeps the source line of the latest
      // text piece, so a refusal points at the text itself.
      if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
        pending_ += reinterpret_cast<const char*>(child->content ? child->content : BAD_CAST "");
        line_ = LineOf(child);
      } else if (Named(child, "br")) {
        Break(LineOf(child));
      } else if (child->type == XML_ELEMENT_NODE && !Named(child, "comment")) {
        Walk(child);
      }
    }
  }

  // Collapses and trims the pending text before mapping it; when no text came since the last
  // break, the line of the <br/> or of the <lines> element is used instead of 0.
  void Break(int line) {
    const std::string text = Collapsed(pending_);
    std::string_view trimmed = Trimmed(text);
    lines_.push_back(mapper_.Map(trimmed, line_ ? line_ : line));
    pending_.clear();
    line_ = 0;
  }

  TextMapper& mapper_;
  std::string pending_;
  int line_ = 0;
  std::vector<std::string> lines_;
};

ReadSongs Refused(SongProblem problem, int line = 0, std::string detail = {}) {
  ReadSongs result;
  result.Error = SongFileError{problem, line, {}, std::move(detail)};
  return result;
}

}  // namespace

ReadSongs ReadOpenLyrics(std::string_view bytes) {
  // The library's global state is set up once, before any thread parses.
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;
  // A fresh context per call, so the SAX hooks and the guard set below belong to this parse alone.
  std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
  if (!parser) return Refused(SongProblem::XmlMalformed, 0, "out of memory");
  ParseGuard guard;
  // Hands this call's guard to RefuseDocumentType through the context.
  parser->_private = &guard;
  parser->sax->internalSubset = RefuseDocumentType;
  parser->sax->error = Quiet;
  parser->sax->warning = Quiet;
  // The generic error function is process-wide, unlike the per-parser SAX error hooks above.
  xmlSetGenericErrorFunc(nullptr, Quiet);
  // NONET keeps the parser from fetching anything over the network; NOCDATA merges CDATA into text
  // nodes, so Walk sees plain text either way.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  std::unique_ptr<xmlDoc, DocumentFree> doc(
      xmlCtxtReadMemory(parser.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
  // Checked before well-formedness: the stopped parse leaves no usable document and would
  // otherwise be reported as malformed XML.
  if (guard.declarations) return Refused(SongProblem::XmlDeclarations, 1);
  if (!doc || !parser->wellFormed) {
    const xmlError* error = xmlCtxtGetLastError(parser.get());
    // libxml2 messages carry their own line end; collapsing and then trimming leaves a single line
    // of text.
    std::string message = error && error->message ? Collapsed(error->message) : std::string();
    return Refused(SongProblem::XmlMalformed, error ? error->line : 0, std::string(Trimmed(message)));
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!Named(root, "song")) return Refused(SongProblem::NotOpenLyrics, root ? LineOf(root) : 0, "the root is not <song>");
  // Only a declared namespace is compared, so a <song> without any namespace is accepted.
  if (root->ns && std::strcmp(reinterpret_cast<const char*>(root->ns->href), kNamespace) != 0)
    return Refused(SongProblem::NotOpenLyrics, LineOf(root), "another XML namespace");
  // Runs after parsing, over the whole tree, against kMaxXmlDepth.
  if (Depth(root) > kMaxXmlDepth) return Refused(SongProblem::XmlTooDeep);

  // One mapper serves the title, authors, album and every line; its error is looked at only once,
  // after all the verses have been read.
  TextMapper mapper;
  Song song;
  const xmlNode* properties = Child(root, "properties");
  // Only the first <title> of the first <titles> is read.
  if (const xmlNode* title = Child(Child(properties, "titles"), "title"))
    song.Title = mapper.Map(Trimmed(Collapsed(TextOf(title))), LineOf(title));
  if (const xmlNode* authors = Child(properties, "authors")) {
    for (const xmlNode* author = authors->children; author; author = author->next) {
      // Skips text, comments and other elements between the authors.
      if (!Named(author, "author")) continue;
      const std::string name = mapper.Map(Trimmed(Collapsed(TextOf(author))), LineOf(author));
      // An author whose text maps to nothing is left out.
      if (name.empty()) continue;
      const std::string type = Attribute(author, "type");
      std::string label;
      // A known type puts its label before the name; an unknown or missing type leaves the name
      // bare, e.g. type="music" gives the music label followed by the name.
      for (const AuthorType& known : kAuthorTypes)
        if (type == known.Type) label = known.Label;
      song.Info.push_back(label + name);
    }
  }
  // Only the first songbook counts, and only its name attribute becomes the album.
  if (const xmlNode* songbook = Child(Child(properties, "songbooks"), "songbook"))
    song.Album = mapper.Map(Trimmed(Collapsed(Attribute(songbook, "name"))), LineOf(songbook));

  // Verses by name, the first of each name; sung in the order of verseOrder, else as they stand.
  std::vector<const xmlNode*> verses;
  // emplace keeps the first verse of a repeated name, so verseOrder reaches only that one; the
  // later ones still stand in verses.
  std::map<std::string, const xmlNode*> byName;
  // An absent <lyrics> leaves both verses and byName empty.
  for (const xmlNode* verse = Child(root, "lyrics") ? Child(root, "lyrics")->children : nullptr; verse;
       verse = verse->next) {
    if (!Named(verse, "verse")) continue;
    verses.push_back(verse);
    byName.emplace(Attribute(verse, "name"), verse);
  }
  std::vector<const xmlNode*> sung;
  if (const xmlNode* order = Child(properties, "verseOrder")) {
    const std::string names = Collapsed(TextOf(order));
    // Splits the collapsed order at blanks; names that match no verse are skipped and a name may
    // repeat, so "v1 c1 v2 c1" sings the c1 node twice. A trailing blank ends the loop, because at
    // then reaches the size.
    for (std::size_t at = 0; at < names.size();) {
      const std::size_t end = std::min(names.find(' ', at), names.size());
      if (const auto found = byName.find(names.substr(at, end - at)); found != byName.end()) sung.push_back(found->second);
      at = end + 1;
    }
  }
  // With no verseOrder, or none of its names found, every verse is sung once in document order.
  if (sung.empty()) sung = verses;

  StanzaCollector stanzas;
  for (const xmlNode* verse : sung) {
    const std::string name = Attribute(verse, "name");
    // The whole verse is a refrain when its name starts with c or C, as c1 does.
    stanzas.Refrain(!name.empty() && (name[0] == 'c' || name[0] == 'C'));
    for (const xmlNode* lines = verse->children; lines; lines = lines->next) {
      if (!Named(lines, "lines")) continue;
      // A new reader for each <lines>, since Read moves its result out.
      for (std::string& line : LinesReader(mapper).Read(lines)) {
        if (line.empty())
          stanzas.Gap();
        else
          stanzas.Line(std::move(line));
      }
    }
    // Several <lines> of one verse run on into one stanza; only an empty line inside them or the
    // end of the verse starts a new one.
    stanzas.Gap();
  }
  song.Stanzas = stanzas.Finish();
  // A character the mapper refused outranks a missing title or missing lyrics.
  if (mapper.Error()) {
    ReadSongs result;
    result.Error = mapper.Error();
    return result;
  }
  // Empty whether <title> was absent or its text mapped to nothing.
  if (song.Title.empty()) return Refused(SongProblem::NoTitle, LineOf(root), "no <title>");
  if (song.Stanzas.empty()) return Refused(SongProblem::NoLyrics, LineOf(root));
  ReadSongs result;
  result.Songs.push_back(std::move(song));
  return result;
}

namespace {

// Converts the windows-1251 text to UTF-8 first and then escapes the markup characters; '"' is
// escaped because the same function also fills attribute values written in double quotes.
std::string Escaped(std::string_view cp1251) {
  std::string out;
  for (const char c : Cp1251ToUtf8(cp1251)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The reverse of reading authors: a line starting with a known label and having text after it gets
// that type and loses the label; any other line, a bare label included, is written whole as an
// untyped author.
std::string AuthorElement(const std::string& info) {
  for (const AuthorType& known : kAuthorTypes) {
    if (info.starts_with(known.Label) && info.size() > known.Label.size())
      return "      <author type=\"" + std::string(known.Type) + "\">" + Escaped(info.substr(known.Label.size())) +
             "</author>\n";
  }
  return "      <author>" + Escaped(info) + "</author>\n";
}

}  // namespace

std::string WriteOpenLyrics(const Song& song) {
  // Verses v1, v2, ... in order; a refrain sung again with the same words keeps its name.
  std::vector<std::pair<std::string, const Stanza*>> verses;
  std::string order;
  int verseCount = 0;
  int refrainCount = 0;
  // A refrain whose text equals an earlier refrain's reuses that name and adds no verse; any other
  // stanza gets a new v or c name. Verse, refrain, verse, the same refrain gives the verses v1,
  // c1, v2 and the order "v1 c1 v2 c1". Attached is not written: each stanza becomes a verse of
  // its own.
  for (const Stanza& stanza : song.Stanzas) {
    std::string name;
    if (stanza.Refrain) {
      for (const auto& [known, earlier] : verses)
        if (earlier->Refrain && earlier->Text == stanza.Text) name = known;
    }
    if (name.empty()) {
      name = stanza.Refrain ? "c" + std::to_string(++refrainCount) : "v" + std::to_string(++verseCount);
      // Pointers into song.Stanzas; they are used only before this function returns, while song is
      // still held.
      verses.emplace_back(name, &stanza);
    }
    order += (order.empty() ? "" : " ") + name;
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The namespace is kNamespace, the one ReadOpenLyrics checks for.
  out += "<song xmlns=\"" + std::string(kNamespace) + "\" version=\"0.9\" createdIn=\"Zelvo\" modifiedIn=\"Zelvo\">\n";
  out += "  <properties>\n    <titles>\n      <title>" + Escaped(song.Title) + "</title>\n    </titles>\n";
  if (!song.Info.empty()) {
    out += "    <authors>\n";
    for (const std::string& info : song.Info) out += AuthorElement(info);
    out += "    </authors>\n";
  }
  // Always written, so a reader sings the reused refrain again in its places.
  out += "    <verseOrder>" + order + "</verseOrder>\n";
  // The album only when set, as the name of one songbook, the place the reader takes it from.
  if (!song.Album.empty()) out += "    <songbooks>\n      <songbook name=\"" + Escaped(song.Album) + "\"/>\n    </songbooks>\n";
  out += "  </properties>\n  <lyrics>\n";
  for (const auto& [name, stanza] : verses) {
    out += "    <verse name=\"" + name + "\">\n      <lines>";
    // The stanza's lines are joined with <br/> inside a single <lines>, which LinesReader splits
    // again into the same lines.
    for (std::size_t i = 0; i < stanza->Text.size(); ++i) out += (i ? "<br/>" : "") + Escaped(stanza->Text[i]);
    out += "</lines>\n    </verse>\n";
  }
  out += "  </lyrics>\n</song>\n";
  return out;
}

}  // namespace zelvo::songs
