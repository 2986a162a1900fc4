/*
 * Maps an errno value from a failed file or folder call to a short Russian reason that fits after
 * a colon. Related numbers share one text; for example, ENOSPC and EDQUOT both say the disk has no
 * room.
 */
#include "ui/text/system_error_text.h"

#include <cerrno>

namespace zelvo {

QString SystemErrorText(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("недостаточно места на диске");
    case EACCES:
    case EPERM:
      return QStringLiteral("нет прав доступа");
    case EROFS:
      return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
      return QStringLiteral("файл или папка не найдены");
    case ENOTDIR:
      return QStringLiteral("часть пути не является папкой");
    case EISDIR:
      return QStringLiteral("на этом месте находится папка");
    case EEXIST:
      return QStringLiteral("файл уже существует");
    case ENAMETOOLONG:
      return QStringLiteral("слишком длинное имя файла");
    case ELOOP:
      return QStringLiteral("слишком много символических ссылок");
    case EIO:
      return QStringLiteral("ошибка ввода-вывода");
    case EFBIG:
    case EOVERFLOW:
      return QStringLiteral("файл слишком велик");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("открыто слишком много файлов");
    case ENOMEM:
      return QStringLiteral("недостаточно памяти");
    case EBUSY:
    case ETXTBSY:
    // A busy or locked file, including a call that would block on a lock, reads as the file being
    // held by another program. This is the same text as ArchiveError's InUse.
    case EWOULDBLOCK:
      return QStringLiteral("файл занят другой программой");
    case EXDEV:
      return QStringLiteral("файл находится на другом диске");
    case EINVAL:
      return QStringLiteral("недопустимое имя или действие");
    default:
      // An unlisted number such as 42 gives "системная ошибка 42": the number is shown, and the
      // system's English message is never used.
      return QStringLiteral("системная ошибка %1").arg(errorNumber);
  }
}

}  // namespace zelvo
