#pragma once
// Reading and writing single registry values. Each path is the key path, a backslash and
// the value name ("Software\Vantrel\Zelvo v2.1\ShowLogo"); it is split at its last
// backslash, and a path without one fails. A read fails (nullopt) when the key or value is
// missing or the value's type is not the one wanted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/registry_store.h"

namespace zelvo {

// 1-based position of the last `c` in `text`; 0 when it does not occur.
int LastCharPos(char c, std::string_view text);

std::optional<std::string> ReadRegValue(const RegistryStore& root, std::string_view path, RegType wanted);
// REG_SZ. The text is the stored bytes without a terminating zero, when one is there.
std::optional<std::string> ReadRegString(const RegistryStore& root, std::string_view path);
// REG_EXPAND_SZ, as above; %NAME% references are not expanded.
std::optional<std::string> ReadRegExpandString(const RegistryStore& root, std::string_view path);
// REG_DWORD of exactly 4 bytes.
std::optional<std::uint32_t> ReadRegDWord(const RegistryStore& root, std::string_view path);
bool RegValueExists(const RegistryStore& root, std::string_view path);

// Writes create missing keys. False for a bad path or when the store cannot be saved.
bool WriteRegValue(RegistryStore& root, std::string_view path, RegType type, std::string_view bytes);
bool WriteRegString(RegistryStore& root, std::string_view path, std::string_view text);  // adds the zero
bool WriteRegDWord(RegistryStore& root, std::string_view path, std::uint32_t value);

}  // namespace zelvo
