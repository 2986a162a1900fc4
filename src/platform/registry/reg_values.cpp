/*
 * Splits a value path at its last backslash into key and value name and hands them to the
 * RegistryStore tree, adding the type check, the string zero terminator and the 4-byte DWORD form.
 * Writes go through RegistryStore::SetValue, which saves unless a batch is open.
 */
#include "platform/registry/reg_values.h"

namespace zelvo {
namespace {

struct ValuePath {
  std::string_view Key;
  std::string_view Name;
};

std::optional<ValuePath> SplitValuePath(std::string_view path) {
  const int slash = LastCharPos('\\', path);
  // For "Software\X\ShowLogo" the position is 11, giving key "Software\X" and name "ShowLogo".
  if (slash == 0) return std::nullopt;
  return ValuePath{path.substr(0, slash - 1), path.substr(slash)};
}

std::optional<std::string> ReadText(const RegistryStore& root, std::string_view path, RegType type) {
  auto bytes = ReadRegValue(root, path, type);
  // Only one trailing zero is removed; a value stored without one comes back unchanged.
  if (bytes && !bytes->empty() && bytes->back() == '\0') bytes->pop_back();
  return bytes;
}

}  // namespace

int LastCharPos(char c, std::string_view text) {
  const size_t found = text.rfind(c);
  // One-based so that 0 can mean absent: "a\b" gives 2.
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::optional<std::string> ReadRegValue(const RegistryStore& root, std::string_view path, RegType wanted) {
  const auto split = SplitValuePath(path);
  if (!split) return std::nullopt;
  const RegValue* value = root.Tree().Find(split->Key, split->Name);
  if (value == nullptr || value->Type != static_cast<std::uint32_t>(wanted)) return std::nullopt;
  return value->Data;
}

std::optional<std::string> ReadRegString(const RegistryStore& root, std::string_view path) {
  return ReadText(root, path, RegType::String);
}

std::optional<std::string> ReadRegExpandString(const RegistryStore& root, std::string_view path) {
  return ReadText(root, path, RegType::ExpandString);
}

std::optional<std::uint32_t> ReadRegDWord(const RegistryStore& root, std::string_view path) {
  const auto bytes = ReadRegValue(root, path, RegType::DWord);
  // A DWORD value of any other length reads as nullopt.
  if (!bytes || bytes->size() != 4) return std::nullopt;
  return DWordFromBytes(*bytes);
}

bool RegValueExists(const RegistryStore& root, std::string_view path) {
  const auto split = SplitValuePath(path);
  // A value of any type counts.
  return split && root.Tree().Find(split->Key, split->Name) != nullptr;
}

bool WriteRegValue(RegistryStore& root, std::string_view path, RegType type, std::string_view bytes) {
  const auto split = SplitValuePath(path);
  if (!split) return false;
  return root.SetValue(split->Key, split->Name, RegValue{static_cast<std::uint32_t>(type), std::string(bytes)});
}

bool WriteRegString(RegistryStore& root, std::string_view path, std::string_view text) {
  std::string bytes(text);
  // The stored REG_SZ carries one terminating zero, which ReadRegString removes again.
  bytes += '\0';
  return WriteRegValue(root, path, RegType::String, bytes);
}

bool WriteRegDWord(RegistryStore& root, std::string_view path, std::uint32_t value) {
  return WriteRegValue(root, path, RegType::DWord, DWordBytes(value));
}

}  // namespace zelvo
