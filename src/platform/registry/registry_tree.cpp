/*
 * Holds registry keys under paths folded to lower case with FoldCaseCp1251, and each key's values
 * under folded names. Every lookup folds its argument the same way, while RegKey and NamedValue
 * keep the spelling first given. Set first makes the key and its parents through CreateKey, then
 * replaces a value in place or appends a new one.
 */
#include "platform/registry/registry_tree.h"

#include "core/text/case_fold.h"

namespace zelvo {

std::string DWordBytes(std::uint32_t value) {
  std::string bytes(4, '\0');
  // Least significant byte first: 10 gives the bytes 0x0a,0x00,0x00,0x00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

std::uint32_t DWordFromBytes(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

bool RegistryTree::IsValidKeyPath(std::string_view path) {
  // "A\\B" passes; "\\A", "A\\" and "A\\\\B", which hold an empty name, are rejected.
  if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
  return path.find("\\\\") == std::string_view::npos;
}

bool RegistryTree::HasKey(std::string_view path) const {
  return keys_.count(FoldCaseCp1251(path)) != 0;
}

const RegValue* RegistryTree::Find(std::string_view keyPath, std::string_view name) const {
  const auto key = keys_.find(FoldCaseCp1251(keyPath));
  if (key == keys_.end()) return nullptr;
  const auto found = key->second.ValueIndex.find(FoldCaseCp1251(name));
  if (found == key->second.ValueIndex.end()) return nullptr;
  return &key->second.Values[found->second].Value;
}

RegKey* RegistryTree::FindKey(std::string_view path) {
  const auto key = keys_.find(FoldCaseCp1251(path));
  return key == keys_.end() ? nullptr : &key->second;
}

bool RegistryTree::CreateKey(std::string_view path) {
  if (!IsValidKeyPath(path)) return false;
  size_t end = 0;
  // Creates every prefix ending at a backslash, then the whole path; "A\\B\\C" creates "A", "A\\B"
  // and "A\\B\\C". The search starts at 1, as position 0 cannot be a backslash in a valid path.
  // With npos, substr takes the whole path.
  do {
    end = path.find('\\', end + 1);
    const std::string_view prefix = path.substr(0, end);
    const std::string folded = FoldCaseCp1251(prefix);
    // A key that exists keeps its stored spelling.
    if (keys_.count(folded) == 0) keys_.emplace(folded, RegKey{std::string(prefix), {}, {}});
  } while (end != std::string_view::npos);
  return true;
}

bool RegistryTree::Set(std::string_view keyPath, std::string_view name, RegValue value) {
  if (!CreateKey(keyPath)) return false;
  // Cannot be null, since CreateKey has just succeeded for this path.
  RegKey& key = *FindKey(keyPath);
  // The new slot's index is offered. If the name was already present, the old value is replaced
  // and keeps its position and spelling.
  const auto [position, added] = key.ValueIndex.emplace(FoldCaseCp1251(name), key.Values.size());
  if (added) {
    key.Values.push_back(NamedValue{std::string(name), std::move(value)});
  } else {
    key.Values[position->second].Value = std::move(value);
  }
  return true;
}

}  // namespace zelvo
