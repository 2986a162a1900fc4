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
  return patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
}

}  // namespace

QStringList NameFiltersFromText(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList nameFilters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const auto bracket = description.lastIndexOf(QLatin1Char('('));
    if (bracket > 0 && description.endsWith(QLatin1Char(')'))) description = description.left(bracket).trimmed();
    nameFilters << description + QStringLiteral(" (") + SplitPatterns(parts[i + 1]).join(QLatin1Char(' ')) +
                       QLatin1Char(')');
  }
  return nameFilters;
}

QStringList PatternsOf(const QString& nameFilter) {
  const auto open = nameFilter.lastIndexOf(QLatin1Char('('));
  if (open < 0 || !nameFilter.endsWith(QLatin1Char(')'))) return {};
  return SplitPatterns(nameFilter.mid(open + 1, nameFilter.size() - open - 2));
}

QString WithDefaultExtension(const QString& path, const QStringList& patterns, const QString& defaultExt) {
  if (QFileInfo(path).fileName().contains(QLatin1Char('.'))) return path;
  static const QRegularExpression plainPattern(QStringLiteral("^\\*\\.([^*?.\\[\\]]+)$"));
  QString extension = defaultExt;
  if (!patterns.isEmpty()) {
    const auto match = plainPattern.match(patterns.front());
    if (match.hasMatch()) extension = match.captured(1);
  }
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
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = WithDefaultExtension(dialog.selectedFiles().front(), PatternsOf(dialog.selectedNameFilter()), defaultExt);
  return true;
}

}  // namespace zelvo
