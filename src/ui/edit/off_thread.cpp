/*
 * Runs work on a QThread of its own while a local event loop keeps serving the interface.
 * RunWhileWindowWaits disables the window, shows a wait cursor and excludes user input.
 * RunWhileWindowServes leaves input on.
 */
#include "ui/edit/off_thread.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <memory>

namespace zelvo::ui {

void RunWhileWindowWaits(QWidget* window, const std::function<void()>& work) {
  // The window gets back the enabled state it had before.
  const bool wasEnabled = window->isEnabled();
  window->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<QThread> thread(QThread::create(work));
  QEventLoop loop;
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  // A thread already finished may have sent its signal before the loop started, so the loop is
  // skipped; wait() joins the thread in both cases.
  if (!thread->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  thread->wait();
  QApplication::restoreOverrideCursor();
  window->setEnabled(wasEnabled);
}

}  // namespace zelvo::ui

namespace zelvo::ui {

void RunWhileWindowServes(const std::function<void()>& work) {
  std::unique_ptr<QThread> thread(QThread::create(work));
  QEventLoop loop;
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  thread->start();
  if (!thread->isFinished()) loop.exec();
  thread->wait();
}

}  // namespace zelvo::ui
