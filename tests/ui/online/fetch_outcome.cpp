/*
 * Hooks the three reports of one download object into a single outcome record, so a test can serve
 * events until a text or failure arrives and then inspect the progress seen along the way.
 */
#include "fetch_outcome.h"

#include <QTest>

namespace zelvo::test {

FetchRecorder::FetchRecorder(HttpGet& get) {
  QObject::connect(&get, &HttpGet::DoneString, &get, [this](const QByteArray& text) { outcome_.Text = text; });
  QObject::connect(&get, &HttpGet::Error, &get,
                   [this](DownloadFailure failure, const QString& message) {
                     outcome_.Failure = failure;
                     outcome_.Message = message;
                   });
  QObject::connect(&get, &HttpGet::Progress, &get,
                   [this](qint64 total, qint64 read) { outcome_.Progress.append({total, read}); });
}

// A progress report alone never ends the wait; only a set Text or Failure does.
bool FetchRecorder::WaitForEnd() { return QTest::qWaitFor([this] { return outcome_.Ended(); }, 60'000); }

}  // namespace zelvo::test
