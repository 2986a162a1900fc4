#pragma once
// The one place where windows-1251 texts of the library and the settings meet Qt's strings.
#include <QString>
#include <string>
#include <string_view>

#include "core/text/cp1251.h"

namespace zelvo {

inline QString FromCp1251(std::string_view text) { return QString::fromStdString(Cp1251ToUtf8(text)); }

inline std::string ToCp1251(const QString& text) { return Utf8ToCp1251(text.toStdString()); }

}  // namespace zelvo
