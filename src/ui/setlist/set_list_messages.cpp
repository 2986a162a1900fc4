/*
 * Turns set-list problems into Russian messages for the user. Line and name problems map one kind
 * to one phrase, with limits filled in from the setlist constants. A store failure message names
 * the list, the file or both, and adds a reason when the kind has one. Reason uses the read
 * problem's own wording first, then the system error through the caller's reasonText, and
 * otherwise a generic phrase.
 */
#include "ui/setlist/set_list_messages.h"

#include <QStringList>

#include "ui/text/qt_cp1251.h"

namespace zelvo::ui {
namespace {

QString FileName(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

QString Reason(const setlist::StoreFailure& failure, const std::function<std::string(int)>& reasonText) {
  // A read problem with its own wording is preferred over the system error.
  switch (failure.ReadProblem) {
    case FileReadProblem::NotRegularFile: return "это не обычный файл";
    case FileReadProblem::TooLarge: return "файл слишком велик для подборки";
    case FileReadProblem::Missing: return "файл не найден";
    default: break;
  }
  // A SystemError of 0 means there is no system reason, so reasonText is called only for a nonzero
  // code.
  return failure.SystemError != 0 ? QString::fromStdString(reasonText(failure.SystemError)) : QString("неизвестная причина");
}

}  // namespace

QString NameProblemText(setlist::LineProblemKind kind) {
  using setlist::LineProblemKind;
  switch (kind) {
    case LineProblemKind::NoName: return "нет названия подборки";
    case LineProblemKind::UnknownLine: return "строка не вида «Исполнитель\\Альбом\\Текст»";
    // The limit is filled in from kMaxNameBytes.
    case LineProblemKind::NameTooLong: return QString("название длиннее %1 знаков").arg(setlist::kMaxNameBytes);
    case LineProblemKind::NotCp1251: return "знаки, которых нет в кодировке windows-1251, или файл не в UTF-8";
    case LineProblemKind::BadCharacter: return "недопустимый знак в названии («/» или управляющий знак)";
    case LineProblemKind::TooManyTexts:
      return QString("больше %1 текстов: дальше файл не прочитан").arg(setlist::kMaxTexts);
  }
  // Reached only by a value outside the listed kinds.
  return {};
}

QString LineProblemsText(const std::vector<setlist::LineProblem>& problems, std::size_t count) {
  QStringList lines;
  for (const setlist::LineProblem& problem : problems) {
    // Each problem gives a line such as "строка 3:" followed by its phrase.
    lines << QString("строка %1: %2").arg(problem.Line).arg(NameProblemText(problem.Kind));
  }
  // count is the total number of faulty lines, and problems may list fewer. With count 12 and 10
  // listed, a last line gives the remaining 2.
  if (count > problems.size()) lines << QString("и еще строк с ошибками: %1").arg(count - problems.size());
  return lines.join("\n");
}

QString StoreFailureText(const setlist::StoreFailure& failure, const std::function<std::string(int)>& reasonText) {
  using setlist::StoreFailureKind;
  // Converted once, although only the kinds that name the list use it.
  const QString list = FromCp1251(failure.ListName);
  switch (failure.Kind) {
    case StoreFailureKind::FolderUnreadable:
      // The two-argument arg fills %1 and %2 in one pass, so a "%2" inside the file name is left
      // as it is.
      return QString("Не удалось прочитать папку подборок %1: %2").arg(FileName(failure.File), Reason(failure, reasonText));
    case StoreFailureKind::TooManyLists:
      // The second arg is called on the result of the first, so it fills the next remaining
      // marker, %2.
      return QString("В папке подборок %1 больше %2 файлов: прочитаны не все подборки.")
          .arg(FileName(failure.File))
          .arg(setlist::kMaxLists);
    case StoreFailureKind::FileUnreadable:
      return QString("Не удалось прочитать файл подборки %1: %2").arg(FileName(failure.File), Reason(failure, reasonText));
    case StoreFailureKind::WriteFailed:
      return QString("Не удалось записать подборку «%1» (%2): %3. Подборка осталась прежней.")
          .arg(list, FileName(failure.File), Reason(failure, reasonText));
    case StoreFailureKind::ChangedOutside:
      return QString("Файл подборки «%1» (%2) изменен вне программы. Подборка прочитана из файла заново; "
                     "последнее изменение не внесено, повторите его.")
          .arg(list, FileName(failure.File));
    case StoreFailureKind::RemovedOutside:
      return QString("Файл подборки «%1» (%2) удален вне программы; изменение не внесено.")
          .arg(list, FileName(failure.File));
    case StoreFailureKind::ReadOnlyList:
      return QString("В файле подборки «%1» (%2) есть строки, которые программа не понимает. Чтобы они не "
                     "потерялись, подборка не меняется; исправьте файл в текстовом редакторе.")
          .arg(list, FileName(failure.File));
  }
  // Reached only by a kind outside the listed ones.
  return {};
}

}  // namespace zelvo::ui
