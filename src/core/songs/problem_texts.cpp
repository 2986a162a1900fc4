/*
 * Gives the program's Russian UTF-8 message for each SongProblem, one fixed literal per case, so
 * the import report can show why a file was refused; the caller puts the file, the line and any
 * character around the returned text.
 */
#include "core/songs/problem_texts.h"

namespace zelvo::songs {

std::string_view ProblemText(SongProblem problem) {
  switch (problem) {
    case SongProblem::NotRegularFile: return "это не обычный файл";
    case SongProblem::Unreadable: return "файл не удалось прочитать";
    case SongProblem::TooLarge: return "файл слишком велик для текста песни";
    case SongProblem::NotText: return "это не текстовый файл";
    case SongProblem::BadEncoding: return "неизвестная кодировка текста";
    // This and the KeyCollision text end in a colon because the caller writes the refused
    // character straight after them.
    case SongProblem::Unstorable: return "символ, который библиотека не может хранить:";
    case SongProblem::KeyCollision: return "символ, который ключ текстов библиотеки не может сохранить:";
    case SongProblem::XmlMalformed: return "ошибка в разметке XML";
    case SongProblem::XmlDeclarations: return "файл XML объявляет тип документа или сущности; такие файлы не читаются";
    case SongProblem::XmlTooDeep: return "слишком глубокая вложенность элементов XML";
    case SongProblem::NotOpenLyrics: return "это не песня в формате OpenLyrics";
    case SongProblem::NoTitle: return "у песни нет названия";
    case SongProblem::NoLyrics: return "в файле нет слов песни";
    case SongProblem::UnknownFormat: return "формат файла не известен";
    case SongProblem::TooManyFiles: return "слишком много файлов за один импорт";
    case SongProblem::TreeTooDeep: return "слишком глубокая вложенность папок";
    case SongProblem::NameUnusable: return "из названия не получается имя текста";
  }
  // Reached only for a value outside the listed enumerators, since every case above returns.
  return "ошибка";
}

}  // namespace zelvo::songs
