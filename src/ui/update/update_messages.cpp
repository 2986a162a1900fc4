#include "ui/update/update_messages.h"

#include <QTime>

#include "ui/text/qt_cp1251.h"
#include "ui/text/system_error_text.h"

namespace zelvo {

UpdateMessage CheckMessage(const update::CheckResult& check) {
  using update::CheckStatus;
  switch (check.Status) {
    case CheckStatus::Passed: return {};
    case CheckStatus::NoFileName: return {"Ошибка: Выберите файл обновления"};
    case CheckStatus::FileNotFound: return {"Ошибка: Файл не найден"};
    case CheckStatus::CannotRead: return {"Ошибка: Не удалось открыть файл: " + SystemErrorText(check.Errno)};
    case CheckStatus::Damaged: return {"Ошибка: Файл поврежден или неверный формат файла"};
    case CheckStatus::NotUpdate: return {"Ошибка: Файл не является обновлением!"};
    case CheckStatus::WrongVersion: return {"Ошибка: Неверная версия файла!"};
    case CheckStatus::AlreadyApplied:
      return {QString("Программа уже была обновлена этим файлом обновления \"%1\"").arg(FromCp1251(check.Date)),
              MessageKind::Information};
  }
  return {};
}

QString ApplyFailureText(const update::ApplyResult& result) {
  if (result.NoSpace) {
    const auto megabytes = [](std::int64_t bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    return QString("Ошибка: Недостаточно места на диске для обновления (нужно %1 МБ, свободно %2 МБ). "
                   "Библиотека не изменена.")
        .arg(megabytes(result.SpaceNeeded), megabytes(result.SpaceAvailable));
  }
  if (result.InUse) {
    return "Ошибка: Библиотека открыта другой программой, обновить её сейчас нельзя. Библиотека не изменена.";
  }
  if (!result.LibraryOpen) return "Ошибка: Библиотека обновлена, но открыть её снова не удалось.";
  if (result.LibraryReplaced) {
    return "Ошибка: Библиотека обновлена, но сохранить изменения на диске надёжно не удалось.";
  }
  const QString reason = result.SystemError != 0 ? SystemErrorText(result.SystemError) : "ошибка чтения или записи файла";
  return "Ошибка: Не удалось обновить библиотеку: " + reason + ". Библиотека не изменена.";
}

QString TimePrefix() { return "[" + QTime::currentTime().toString("H:mm:ss") + "] "; }

}  // namespace zelvo
