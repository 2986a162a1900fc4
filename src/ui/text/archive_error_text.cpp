/*
 * Turns an archive error, or any exception thrown while reading the library, into Russian text for
 * windows. ArchiveErrorText chooses a reason from the error's kind and passes system-call failures
 * on to SystemErrorText. LibraryReadFailureText puts that reason, a memory reason or nothing into
 * one full sentence.
 */
#include "ui/text/archive_error_text.h"

#include <QtGlobal>
#include <new>

#include "ui/text/system_error_text.h"

namespace zelvo {

QString ArchiveErrorText(const ArchiveError& error, const QString& archiveFileName) {
  switch (error.GetKind()) {
    case ArchiveError::Kind::SystemCall:
      // A system-call error with number 0 has no system reason, so a general read/write text is
      // used instead of SystemErrorText's "системная ошибка 0".
      if (error.SystemError() == 0) return QStringLiteral("ошибка чтения или записи файла");
      return SystemErrorText(error.SystemError());
    case ArchiveError::Kind::NotAFile:
      return QStringLiteral("это не обычный файл");
    case ArchiveError::Kind::InUse:
      return QStringLiteral("файл занят другой программой");
    case ArchiveError::Kind::Damaged:
      return QStringLiteral("файл поврежден");
    case ArchiveError::Kind::Compressed:
      return QStringLiteral("файл сжат, а сжатые библиотеки не поддерживаются");
    case ArchiveError::Kind::Refused:
      return QStringLiteral("такое изменение файла невозможно");
    case ArchiveError::Kind::Journal:
      // The journal is named by appending ".journal" to the archive file name given, so "lib.pak"
      // is shown as "lib.pak.journal".
      return QStringLiteral(
                 "рядом с ним лежит журнал прерванного изменения \"%1.journal\", который к нему не подходит "
                 "или мог быть записан другим пользователем; оба файла оставлены как есть. Если это нужная "
                 "библиотека, уберите файл журнала")
          .arg(archiveFileName);
  }
  // Reached only for a kind value outside the listed enumerators, since every case returns.
  return QStringLiteral("неизвестная ошибка");
}

QString LibraryReadFailureText(const std::exception& error, const QString& archiveFileName) {
  const QString failed = QStringLiteral("Не удалось прочитать библиотеку");
  // Archive errors are tested first, so their kind-specific reason is used.
  if (const auto* archiveError = dynamic_cast<const ArchiveError*>(&error)) {
    return failed + ": " + ArchiveErrorText(*archiveError, archiveFileName) + ".";
  }
  // Memory exhaustion gets its own reason and is not logged.
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return failed + QStringLiteral(": недостаточно памяти.");
  // Any other exception's English what() text goes to the log only; the user sees the bare
  // sentence ending in a full stop.
  qWarning("Reading the library failed: %s", error.what());
  return failed + ".";
}

}  // namespace zelvo
