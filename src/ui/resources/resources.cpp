/*
 * Loads the program's icons and pictures from the Qt resources. Each public function first calls
 * InitResources, whose function-local static registers the resources only once. Paths are built
 * from the patterns of resource_names.h with QString::arg.
 */
#include "ui/resources/resources.h"

#include "ui/resources/resource_names.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterZelvoResources() { Q_INIT_RESOURCE(zelvo_resources); }

namespace zelvo::ui {

void InitResources() {
  // A function-local static's initializer runs exactly once, even if first calls overlap, so
  // Q_INIT_RESOURCE never runs twice.
  static const bool registered = [] {
    RegisterZelvoResources();
    return true;
  }();
  (void)registered;
}

QIcon MenuIcon(int index) {
  InitResources();
  if (index < 0 || index >= kMenuIconCount) return {};
  // Index 7 becomes "07", matching the two-digit %1 of both menu patterns.
  const QString number = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
  QIcon icon;
  icon.addFile(QString::fromLatin1(res::kMenuIcon16Pattern).arg(number), QSize(16, 16));
  icon.addFile(QString::fromLatin1(res::kMenuIcon32Pattern).arg(number), QSize(32, 32));
  return icon;
}

QIcon ProgramIcon() {
  InitResources();
  QIcon icon;
  for (int size : res::kProgramIconSizes)
    icon.addFile(QString::fromLatin1(res::kProgramIconPngPattern).arg(size), QSize(size, size));
  return icon;
}

QPixmap ResourcePixmap(const QString& path) {
  InitResources();
  return QPixmap(path);
}

QPixmap SplashPicture(int index) {
  // For an out-of-range number this returns before ResourcePixmap, so the resources are not
  // registered here.
  if (index < 0 || index >= res::kSplashCount) return {};
  return ResourcePixmap(QString::fromLatin1(res::kSplashPattern).arg(index));
}

}  // namespace zelvo::ui
