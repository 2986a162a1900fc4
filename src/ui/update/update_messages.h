#pragma once
// The update window's words for the engine's outcomes.
#include <QString>

#include "core/update/apply_update.h"
#include "platform/startup/platform_services.h"

namespace zelvo {

struct UpdateMessage {
  QString Text;
  MessageKind Kind = MessageKind::Error;
};

// The refusal of a check; empty text for a check that passed.
UpdateMessage CheckMessage(const update::CheckResult& check);

// The failure of an application that got past its check.
QString ApplyFailureText(const update::ApplyResult& result);

// After an update of a library whose file has `otherNames` more names (hard links), which
// still name the old file.
QString OtherNamesText(int otherNames);

// "[" + the time as hours, minutes and seconds (9:05:07) + "] ".
QString TimePrefix();

}  // namespace zelvo
