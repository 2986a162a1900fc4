/*
 * Turns a "description|patterns|…" filter text into QFileDialog name filters, runs the dialog and
 * decides the final path. After the dialog is accepted, the patterns of every offered filter and
 * of the selected one are read back out of the name filters. WithDefaultExtension keeps a typed
 * extension only when one of those patterns offers it; otherwise it appends the active filter's
 * plain extension or the default one. DefaultSaveFolder gives callers a folder to start in.
 */
#include "ui/pages/save/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zelvo {
namespace {

constexpr int kMaxFileName = 260;  // what the dialog's file-name buffer holds

QStringList SplitPatterns(const QString& patterns) {
  // Semicolons and whitespace both separate patterns, and a run of them counts once: "*.html;
  // *.htm" gives "*.html" and "*.htm".
  return patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
}

// "txt" for "*.txt"; empty for a pattern with wildcards after the point ("*.*") or none.
QString PlainPatternExtension(const QString& pattern) {
  // The extension may hold no wildcard, bracket or further point: "*.txt" gives "txt", while
  // "*.*", "*" and "*.tar.gz" give an empty result.
  static const QRegularExpression plainPattern(QStringLiteral("^\\*\\.([^*?.\\[\\]]+)$"));
  const auto match = plainPattern.match(pattern);
  return match.hasMatch() ? match.captured(1) : QString();
}

// Letter case aside, as the save reads the format from the extension in any case. A
// dialog without filters offers every extension.
bool OffersExtension(const QStringList& patterns, const QString& extension) {
  if (extension.isEmpty()) return false;
  if (patterns.isEmpty()) return true;
  for (const QString& pattern : patterns) {
    const QString plain = PlainPatternExtension(pattern);
    if (plain.isEmpty() || plain.compare(extension, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace

QStringList NameFiltersFromText(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList nameFilters;
  // Parts are read as description and pattern pairs; a trailing description without patterns is
  // dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const auto bracket = description.lastIndexOf(QLatin1Char('('));
    // bracket > 0 keeps a description that is nothing but a bracketed part, such as "(*.txt)",
    // whole.
    if (bracket > 0 && description.endsWith(QLatin1Char(')'))) description = description.left(bracket).trimmed();
    nameFilters << description + QStringLiteral(" (") + SplitPatterns(parts[i + 1]).join(QLatin1Char(' ')) +
                       QLatin1Char(')');
  }
  return nameFilters;
}

QStringList PatternsOf(const QString& nameFilter) {
  const auto open = nameFilter.lastIndexOf(QLatin1Char('('));
  if (open < 0 || !nameFilter.endsWith(QLatin1Char(')'))) return {};
  // Takes what lies between the last "(" and the closing ")": "Страница (*.html *.htm)" gives
  // "*.html" and "*.htm".
  return SplitPatterns(nameFilter.mid(open + 1, nameFilter.size() - open - 2));
}

QString WithDefaultExtension(const QString& path, const QStringList& activePatterns, const QStringList& offeredPatterns,
                             const QString& defaultExt) {
  const QString name = QFileInfo(path).fileName();
  const auto point = name.lastIndexOf(QLatin1Char('.'));
  // Example: in "Mr. Sandman" the part after the point is " Sandman", which no plain pattern of
  // the text filter offers, so ".rtf" is still appended.
  if (point >= 0 && OffersExtension(offeredPatterns, name.mid(point + 1))) return path;
  QString extension = defaultExt;
  if (!activePatterns.isEmpty()) {
    const QString plain = PlainPatternExtension(activePatterns.front());
    if (!plain.isEmpty()) extension = plain;
  }
  // With neither a plain active pattern nor a default extension, the path is returned as chosen.
  return extension.isEmpty() ? path : path + QLatin1Char('.') + extension;
}

QString DefaultSaveFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) return desktop;
  return QDir::homePath();
}

bool ExecuteFileDialog(QWidget* owner, const QString& defaultExt, const QString& filter, bool open,
                       QString& fileName, const QString& title, const QString& initialDir) {
  QFileDialog dialog(owner, title, initialDir);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList nameFilters = NameFiltersFromText(filter);
  if (!nameFilters.isEmpty()) dialog.setNameFilters(nameFilters);
  if (!fileName.isEmpty()) dialog.selectFile(fileName.left(kMaxFileName));
  // An accepted dialog with no selected file counts as cancelled, so fileName is left as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  QStringList offered;
  // The patterns of all filters decide whether a typed extension is kept, not only those of the
  // active filter.
  for (const QString& nameFilter : nameFilters) offered << PatternsOf(nameFilter);
  fileName = WithDefaultExtension(dialog.selectedFiles().front(), PatternsOf(dialog.selectedNameFilter()), offered,
                                  defaultExt);
  return true;
}

}  // namespace zelvo
