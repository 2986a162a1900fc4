// The archive's errors said in Russian: each kind gets its own reason, a failed call the
// system's reason, and the English message never shows through.
#include "ui/text/archive_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace zelvo {
namespace {

// Each case builds the error with the same English message and checks that only the Russian reason
// comes out. A system call's errno chooses its own text, and errno 0 falls back to the general
// read or write error.
TEST(ArchiveErrorText, SaysEachKindInRussian) {
  using Kind = ArchiveError::Kind;
  struct Case {
    Kind kind;
    int systemError;
    const char* expected;
  };
  const Case cases[] = {
      {Kind::SystemCall, ENOSPC, "недостаточно места на диске"},
      {Kind::SystemCall, EACCES, "нет прав доступа"},
      {Kind::SystemCall, 0, "ошибка чтения или записи файла"},
      {Kind::NotAFile, 0, "это не обычный файл"},
      {Kind::InUse, 0, "файл занят другой программой"},
      {Kind::Damaged, 0, "файл поврежден"},
      {Kind::Compressed, 0, "файл сжат, а сжатые библиотеки не поддерживаются"},
      {Kind::Refused, 0, "такое изменение файла невозможно"},
  };
  for (const Case& c : cases) {
    const ArchiveError error(c.kind, "The archive \"zelvo.dat\" is damaged: English detail", c.systemError);
    EXPECT_EQ(ArchiveErrorText(error, "zelvo.dat").toStdString(), c.expected);
  }
}

// The journal's name is the library name given to ArchiveErrorText with ".journal" added, quoted
// in the text, while the English message's own wording is left out.
TEST(ArchiveErrorText, NamesTheJournalThatStandsInTheWay) {
  const ArchiveError error(ArchiveError::Kind::Journal, "The rollback journal ... left as they are");
  // A Cyrillic name shows that the name passes through unchanged.
  const QString text = ArchiveErrorText(error, QStringLiteral("зелво.dat"));
  EXPECT_TRUE(text.contains(QStringLiteral("\"зелво.dat.journal\""))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("уберите файл журнала"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("journal ..."))) << text.toStdString();
}

}  // namespace
}  // namespace zelvo
