/*
 * Turns the update engine's check and apply results into Russian messages for the update window.
 * CheckMessage maps each CheckStatus to a text and a kind, and gives an empty text for a passed
 * check. ApplyFailureText picks a single failure reason by testing the result's flags in a fixed
 * order. OtherNamesText and TimePrefix build lines for the log. SourceText and SizeText supply the
 * parts that depend on the kind of path given and on the two disk sizes.
 */
#include "ui/update/update_messages.h"

#include <QTime>

#include "core/update/size_text.h"
#include "ui/text/qt_cp1251.h"
#include "ui/text/system_error_text.h"

namespace zelvo {

namespace {

// What a name given as the update file stands for, when it cannot be one.
QString SourceText(update::UpdateSource source) {
  using update::UpdateSource;
  switch (source) {
    case UpdateSource::Folder: return "Указана папка, а не файл обновления";
    case UpdateSource::Fifo: return "Указан именованный канал (FIFO), а не файл обновления";
    case UpdateSource::Device: return "Указано устройство, а не файл обновления";
    case UpdateSource::Socket: return "Указан сокет, а не файл обновления";
    case UpdateSource::Library: return "Указан файл библиотеки программы, а не файл обновления";
    case UpdateSource::PendingLibrary:
      return "Указан незавершённый файл библиотеки, оставшийся от прерванного обновления, а не файл обновления";
    // Regular, Missing and OtherKind have no text of their own and fall through to the general
    // wording after the switch.
    case UpdateSource::Regular:
    case UpdateSource::Missing:
    case UpdateSource::OtherKind: break;
  }
  // Also reached for any source value not listed above.
  return "Указан не обычный файл, а не файл обновления";
}

// Megabytes with as many decimals as tell the two sizes apart, in Russian.
QString SizeText(const QString& digits, update::DistinctSizes::Units unit) {
  // Russian writes a decimal comma, so "1.25" with Megabytes gives "1,25 МБ"; any other unit gets
  // " байт".
  return QString(digits).replace('.', ',') + (unit == update::DistinctSizes::Units::Megabytes ? " МБ" : " байт");
}

}  // namespace

UpdateMessage CheckMessage(const update::CheckResult& check) {
  using update::CheckStatus;
  switch (check.Status) {
    case CheckStatus::Passed: return {};
    case CheckStatus::NoFileName: return {"Ошибка: Выберите файл обновления"};
    case CheckStatus::FileNotFound: return {"Ошибка: Файл не найден"};
    case CheckStatus::NotAFile:
    // NotAFile and LibraryItself share one message, and check.Source chooses its wording.
    case CheckStatus::LibraryItself: return {"Ошибка: " + SourceText(check.Source)};
    case CheckStatus::ChangedSinceCheck:
      return {"Ошибка: Файл обновления изменён после проверки. Откройте его снова"};
    case CheckStatus::CannotRead: return {"Ошибка: Не удалось открыть файл: " + SystemErrorText(check.Errno)};
    case CheckStatus::Damaged: return {"Ошибка: Файл поврежден или неверный формат файла"};
    case CheckStatus::NotUpdate: return {"Ошибка: Файл не является обновлением!"};
    case CheckStatus::WrongVersion: return {"Ошибка: Неверная версия файла!"};
    case CheckStatus::AlreadyApplied:
      // AlreadyApplied is the only status shown as Information instead of the default Error kind;
      // the stored date is windows-1251 and is converted for display.
      return {QString("Программа уже была обновлена этим файлом обновления \"%1\"").arg(FromCp1251(check.Date)),
              MessageKind::Information};
  }
  // Reached only for a status value outside the listed ones; it gives the same empty text as a
  // passed check.
  return {};
}

QString ApplyFailureText(const update::ApplyResult& result) {
  // The flags are tested in this order and the first true one decides the message; a result with
  // both NoSpace and InUse reports only the lack of space.
  if (result.NoSpace) {
    // Both sizes come back as digit strings in one shared unit, sizes.Unit, which SizeText then
    // writes out for each of them.
    const update::DistinctSizes sizes = update::TellApart(result.SpaceNeeded, result.SpaceAvailable);
    return QString("Ошибка: Недостаточно места на диске для обновления (нужно %1, свободно %2). "
                   "Библиотека не изменена.")
        .arg(SizeText(QString::fromStdString(sizes.First), sizes.Unit),
             SizeText(QString::fromStdString(sizes.Second), sizes.Unit));
  }
  if (result.ForeignOwner) {
    return "Ошибка: Библиотека принадлежит другому пользователю, и передать ему обновлённую библиотеку нельзя. "
           "Обновите её от имени этого пользователя или администратора. Библиотека не изменена.";
  }
  if (result.UpdateChanged) {
    return "Ошибка: Файл обновления изменён другой программой во время обновления. Библиотека не изменена.";
  }
  if (result.InUse) {
    return "Ошибка: Библиотека открыта другой программой, обновить её сейчас нельзя. Библиотека не изменена.";
  }
  // From here on the library has already been changed, so these messages do not say "Библиотека не
  // изменена".
  if (!result.LibraryOpen) return "Ошибка: Библиотека обновлена, но открыть её снова не удалось.";
  if (result.LibraryReplaced) {
    return "Ошибка: Библиотека обновлена, но сохранить изменения на диске надёжно не удалось.";
  }
  // A SystemError of 0 carries no system code, so a general read-or-write wording is used instead.
  const QString reason = result.SystemError != 0 ? SystemErrorText(result.SystemError) : "ошибка чтения или записи файла";
  return "Ошибка: Не удалось обновить библиотеку: " + reason + ". Библиотека не изменена.";
}

QString OtherNamesText(int otherNames) {
  return QString("У файла библиотеки есть и другие имена (жёсткие ссылки: %1): под ними осталась прежняя "
                 "библиотека, без этого обновления.")
      .arg(otherNames);
}

QString TimePrefix() { return "[" + QTime::currentTime().toString("H:mm:ss") + "] "; }

}  // namespace zelvo
