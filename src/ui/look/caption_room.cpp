#include "ui/look/caption_room.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace zelvo {

namespace {

// Title bars draw their captions about a point larger than the 8-point interface font, in bold.
constexpr double kTitleFontScale = 9.0 / 8.0;
// The icon, the minimise, maximise and close buttons and the gaps between them, in lines
// of the title font.
constexpr int kTitleBarButtons = 5;

}  // namespace

int CaptionRoom(const QWidget& window) {
  QFont title = window.font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * kTitleFontScale);
  const QFontMetrics metrics(title);
  return metrics.horizontalAdvance(window.windowTitle()) + kTitleBarButtons * (metrics.height() + 4);
}

void MakeRoomForCaption(QWidget& window) {
  const int room = CaptionRoom(window);
  window.setMinimumWidth(std::max(window.minimumWidth(), room));
  if (window.width() < room) window.resize(room, window.height());
}

}  // namespace zelvo
