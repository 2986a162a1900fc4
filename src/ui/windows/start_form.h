#pragma once
// The splash window: one of seven pictures fades in, is held, and after a pause the window
// disables itself, which tells the start-up sequence that it has been shown long enough. A
// click ends the wait at once.
#include <QTimer>
#include <QWidget>

class QLabel;

namespace zelvo {

class PictureLabel;

class TStartForm : public QWidget {
  Q_OBJECT
 public:
  // Fade steps of 3 from 0 to 255, then this many ticks at full opacity.
  static constexpr int kFadeStep = 3;
  static constexpr int kHoldTicks = 80;
  // One tick lasts as long as on the system the fade was designed on, so the whole fade
  // takes about 2.6 seconds; then the end timer waits one second.
  static constexpr int kTickMs = 16;
  static constexpr int kEndMs = 1000;

  // `timeScale` multiplies both intervals (tests shorten the wait with it); `picture` 0..6
  // picks the picture, anything else one at random.
  explicit TStartForm(double timeScale = 1.0, int picture = -1);

  PictureLabel* Image = nullptr;
  QLabel* VerLbl = nullptr;
  QTimer Timer;
  QTimer Timer_End;

  int FadeValue() const { return fade_; }
  int HoldCount() const { return hold_; }

  void TimerTimer();
  void ImageClick();
  void Timer_EndTimer();

 signals:
  // The wait has ended (the window has just disabled itself).
  void WaitEnded();

 private:
  void ApplyOpacity();
  void EndWait();

  int fade_ = 0;
  int hold_ = 0;
  bool fades_;  // false where the platform cannot make windows translucent
};

}  // namespace zelvo
