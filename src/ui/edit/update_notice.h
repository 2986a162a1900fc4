#pragma once
// Before the first change of a library that has had updates: a later update may replace the
// texts the user changes. Told once per library (remembered in the settings).
#include "core/app/app_state.h"
#include "platform/settings/settings_store.h"
#include "platform/startup/platform_services.h"

namespace zelvo::ui {

void TellAboutUpdatesOnce(const AppState& state, SettingsStore& settings, MessageDialog& messages);

}  // namespace zelvo::ui
