/*
 * Maps each EditFailure to a fixed UTF-8 sentence for the user. None maps to an empty string, so a
 * caller can show the text without first testing for success. The strings are constants that live
 * for the whole program, so the returned views never dangle.
 */
#include "core/library/edit/edit_failure_texts.h"

namespace zelvo::edit {

std::string_view FailureText(EditFailure failure) {
  switch (failure) {
    case EditFailure::None: return "";
    case EditFailure::InUse: return "Библиотека открыта другой программой. Закройте её и повторите.";
    case EditFailure::ReadOnly: return "Библиотеку нельзя изменить: нет права записи.";
    case EditFailure::NoSpace: return "На диске недостаточно места для библиотеки. Библиотека не изменена.";
    case EditFailure::ForeignOwner: return "Библиотека принадлежит другому пользователю; изменить её может только он.";
    case EditFailure::Damaged: return "Файл библиотеки повреждён. Библиотека не изменена.";
    case EditFailure::NotFound: return "Такого текста или альбома в библиотеке уже нет.";
    case EditFailure::Unstorable: return "В тексте есть символ, который библиотека не может сохранить.";
    // The 2 GB figure matches the TooLarge kind, which FailedWith in library_edit.cpp picks from
    // an ArchiveError's message.
    case EditFailure::TooLarge: return "Библиотека стала бы больше 2 ГБ. Библиотека не изменена.";
    case EditFailure::Exists: return "Такой файл уже есть. Выберите другое имя.";
    case EditFailure::System: return "Не удалось записать библиотеку. Библиотека не изменена.";
    case EditFailure::NotDurable: return "Изменение записано, но может пропасть при внезапном отключении питания.";
    case EditFailure::OutOfMemory: return "Недостаточно памяти. Библиотека не изменена.";
  }
  // Reached only by a value outside the listed enumerators, for example one cast from a stray
  // integer.
  return "Ошибка.";
}

}  // namespace zelvo::edit
