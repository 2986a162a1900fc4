#pragma once
// Runs one fetch of a download object to its end and records what it reported.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "ui/online/http_get.h"

namespace zelvo::test {

struct FetchOutcome {
  std::optional<QByteArray> Text;
  std::optional<DownloadFailure> Failure;
  QString Message;  // with the failure
  QList<QPair<qint64, qint64>> Progress;  // (total, read) as reported
  bool Ended() const { return Text || Failure; }
};

// Records every report of `get` from now on.
class FetchRecorder {
 public:
  explicit FetchRecorder(HttpGet& get);
  const FetchOutcome& Outcome() const { return outcome_; }
  // Serves events until the fetch ends; false when it has not ended within a generous
  // minute (a hang, which is itself the fault).
  bool WaitForEnd();

 private:
  FetchOutcome outcome_;
};

}  // namespace zelvo::test
