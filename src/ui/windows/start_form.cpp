#include "ui/windows/start_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/app/constants.h"
#include "ui/access/accessible_names.h"
#include "ui/resources/resource_names.h"
#include "ui/resources/resources.h"
#include "ui/windows/picture_label.h"

namespace zelvo {

namespace {

constexpr int kOpaque = 255;

// Platforms without window translucency show the splash opaque from the start; Qt's Wayland
// plugin has no window opacity either.
bool PlatformFades() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") &&
         !platform.startsWith(QLatin1String("wayland"));
}

int ScaledInterval(int ms, double scale) { return std::max(0, static_cast<int>(std::lround(ms * scale))); }

}  // namespace

TStartForm::TStartForm(double timeScale, int picture) : QWidget(nullptr), fades_(PlatformFades()) {
  setWindowTitle(QString::fromUtf8(kApplicationTitleUtf8.data(), kApplicationTitleUtf8.size()));
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  setFixedSize(369, 136);

  if (picture < 0 || picture >= ui::res::kSplashCount)
    picture = QRandomGenerator::global()->bounded(ui::res::kSplashCount);
  Image = new PictureLabel(ui::SplashPicture(picture), this);
  Image->setGeometry(0, 0, 369, 137);
  ui::SetAccessibleText(Image, QStringLiteral("Заставка"), QStringLiteral("Программа загружается; щелчок закрывает заставку"));
  connect(Image, &PictureLabel::clicked, this, &TStartForm::ImageClick);

  VerLbl = new QLabel(QStringLiteral("v2.1"), this);
  VerLbl->setGeometry(330, 120, 30, 14);
  VerLbl->setLayoutDirection(Qt::RightToLeft);
  VerLbl->setStyleSheet(QStringLiteral("color: #ADC8DA;"));
  VerLbl->setVisible(false);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  ApplyOpacity();
  Timer.setTimerType(Qt::PreciseTimer);
  Timer.setInterval(ScaledInterval(kTickMs, timeScale));
  Timer_End.setSingleShot(true);
  Timer_End.setInterval(ScaledInterval(kEndMs, timeScale));
  connect(&Timer, &QTimer::timeout, this, &TStartForm::TimerTimer);
  connect(&Timer_End, &QTimer::timeout, this, &TStartForm::Timer_EndTimer);
  Timer.start();
}

void TStartForm::ApplyOpacity() {
  if (!fades_) return;
  setWindowOpacity(fade_ / static_cast<double>(kOpaque));
  // The new opacity waits in the connection's buffer until something else is sent; while the
  // splash only waits for its timer nothing is, and a compositor would see it jump from
  // transparent to opaque at the end. Sending it now makes every step of the fade visible.
  QGuiApplication::sync();
}

void TStartForm::TimerTimer() {
  ApplyOpacity();
  if (fade_ < kOpaque) fade_ = std::min(kOpaque, fade_ + kFadeStep);
  if (fade_ >= kOpaque && ++hold_ >= kHoldTicks) {
    Timer.stop();
    Timer_End.start();
  }
}

void TStartForm::Timer_EndTimer() {
  Timer_End.stop();
  EndWait();
}

void TStartForm::ImageClick() {
  fade_ = kOpaque;
  ApplyOpacity();
  Timer.stop();
  Timer_End.stop();
  EndWait();
}

void TStartForm::EndWait() {
  if (!isEnabled()) return;
  setEnabled(false);
  emit WaitEnded();
}

}  // namespace zelvo
