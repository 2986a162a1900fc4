/*
 * Writes test libraries as archives in the form the program reads: each entry's name and content
 * start as UTF-8, and WriteLibrary turns them into the stored bytes before WriteArchive writes
 * them. Pictures keep their bytes, other contents are converted to windows-1251, and track texts
 * are then scrambled with the given key. StandardLibrary supplies the usual set of entries, built
 * with TrackSource for the track texts and JpegPicture for the covers.
 */
#include "library_fixture.h"

#include <QBuffer>
#include <QImage>
#include <utility>

#include "core/library/catalogue/text_entries.h"
#include "core/text/cp1251.h"
#include "support/archive_bytes.h"

namespace zelvo::test {

namespace {

// Encodes a plain-coloured picture as JPEG in memory and returns the encoded bytes as a string, so
// a picture can be stored as an entry.
std::string JpegPicture(int width, int height, Qt::GlobalColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes.toStdString();
}

// Track texts are picked out by their ".zelvo" ending and pictures by the "Images/" folder; every
// other entry counts as plain text.
bool IsTrackEntry(const std::string& name) { return name.ends_with(".zelvo"); }
bool IsPicture(const std::string& name) { return name.starts_with("Images/"); }

}  // namespace

std::string TrackSource(const std::string& title, const std::string& info, const std::string& verse) {
  return "[title]\r\n" + title + "\r\n[/title]\r\n[info]\r\n" + info + "\r\n[/info]\r\n\r\n" + verse +
         "\r\n[pr]\r\nПрипев\r\n[/pr]\r\n";
}

void WriteLibrary(const std::filesystem::path& file, const std::vector<FixtureEntry>& entries,
                  std::string_view textKey) {
  std::vector<ArchiveEntry> stored;
  for (const FixtureEntry& entry : entries) {
    // JPEG bytes are not text, so only non-picture content goes through the windows-1251
    // conversion.
    std::string data = IsPicture(entry.Name) ? entry.Content : Utf8ToCp1251(entry.Content);
    // Scrambling comes after the conversion, so the key is applied to the windows-1251 bytes and
    // not to the UTF-8 ones.
    if (IsTrackEntry(entry.Name)) data = ScrambleText(data, textKey, false);
    // Names are converted even for pictures, because the archive stores every name in
    // windows-1251.
    stored.push_back({Utf8ToCp1251(entry.Name), std::move(data)});
  }
  WriteArchive(file, stored);
}

std::vector<FixtureEntry> StandardLibrary() {
  // The info files name their covers: cover1.jpg and cover2.jpg exist under "Images/" (cover1 also
  // as a 300 by 300 copy under "Images/Big/"), while "not_image" names no entry at all. The two
  // tracks of "Второй" are written with "Б" before "А".
  const std::string group = "Text/Группа/";
  return {
      {"version", "2.1\r\n"},
      {"score", "2\r\n5\r\n7\r\n"},
      {"Text/info", "<p class=\"Style_1\">Добро пожаловать</p>\r\n<a href=\"read_license\">Лицензия</a>\r\n"},
      {group + "info", "<p class=\"heading\">О группе</p>\r\n"},
      {group + "Первый/info", "Группа\r\nПервый альбом\r\n1999\r\ncover1.jpg\r\nОписание альбома.\r\n"},
      {group + "Первый/list", "-- CD 1 --\r\n01. Утро\r\n02. Вечер\r\n-- CD 2 --\r\n03. Ночь\r\n"},
      {group + "Первый/01. Утро.zelvo", TrackSource("Утро", "Музыка: А", "Первая строка утра")},
      {group + "Первый/02. Вечер.zelvo", TrackSource("Вечер", "Музыка: Б", "Первая строка вечера")},
      {group + "Первый/03. Ночь.zelvo", TrackSource("Ночь", "Музыка: В", "Первая строка ночи")},
      {group + "Live/info", "Группа\r\nКонцерт\r\n-\r\ncover2.jpg\r\n"},
      {group + "Live/Песня.zelvo", TrackSource("Песня", "Слова: Г", "Живая строка")},
      {group + "Неизвестный/info", "Группа\r\nНеизвестный\r\n-\r\nnot_image\r\n"},
      {group + "Неизвестный/Забытая.zelvo", TrackSource("Забытая", "Слова: Д", "Старая строка")},
      {group + "Второй/info",
       "Группа\r\nВторой альбом с очень длинным названием\r\n2003\r\nnot_image\r\n"},
      {group + "Второй/Б-трек.zelvo", TrackSource("Б", "Слова: Е", "Строка Б")},
      {group + "Второй/А-трек.zelvo", TrackSource("А", "Слова: Ж", "Строка А")},
      {"Text/Solo/Single/info", "Solo\r\nSingle\r\n2000\r\nnot_image\r\n"},
      {"Text/Solo/Single/One.zelvo", TrackSource("One", "Words: Z", "Only line")},
      {"Images/cover1.jpg", JpegPicture(60, 50, Qt::red)},
      {"Images/Big/cover1.jpg", JpegPicture(300, 300, Qt::red)},
      {"Images/cover2.jpg", JpegPicture(40, 40, Qt::blue)},
  };
}

}  // namespace zelvo::test
