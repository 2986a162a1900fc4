#pragma once
// The save and open dialogs of the program over QFileDialog, driven by a filter text of
// description and pattern pairs separated by "|".
#include <QString>
#include <QStringList>

class QWidget;

namespace zelvo {

// Opens the dialog with the first filter active and `fileName` proposed. True when the
// user confirmed a file: `fileName` is then the chosen path, with an extension added when
// the user typed none (that of the active filter's first pattern, else `defaultExt`).
// False when cancelled; `fileName` is left as it was. Empty title or initial folder: the
// dialog's own defaults. The dialog never asks about replacing a file (ConfirmReplace does).
bool ExecuteFileDialog(QWidget* owner, const QString& defaultExt, const QString& filter, bool open,
                       QString& fileName, const QString& title, const QString& initialDir);

// "Текст (*.rtf)|*.rtf|Страница (*.htm; *.html)|*.html; *.htm" gives the name filters
// "Текст (*.rtf)" and "Страница (*.html *.htm)": each description with its own bracketed
// part replaced by the pair's patterns, as QFileDialog reads them from the brackets.
QStringList NameFiltersFromText(const QString& filter);

// The patterns of a name filter made by NameFiltersFromText.
QStringList PatternsOf(const QString& nameFilter);

// `path` with "." + the active filter's extension added unless its file name already ends
// in an extension that the dialog offers: only those count, so that the points in
// "Ю. Антонов - Песня" or "Mr. Sandman" are not taken for one. The extension added is that
// of the active filter's first pattern when it is a plain "*.ext", else `defaultExt`. A
// filter that matches any name ("*.*", "*"), or a dialog without filters, offers every
// extension.
QString WithDefaultExtension(const QString& path, const QStringList& activePatterns, const QStringList& offeredPatterns,
                             const QString& defaultExt);

// Where saving starts: the user's desktop folder when there is one, else the home folder.
QString DefaultSaveFolder();

}  // namespace zelvo
