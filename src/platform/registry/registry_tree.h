#pragma once
// The keys and typed values of the per-user registry, held in memory. Key paths are
// backslash-separated below HKEY_CURRENT_USER; key and value names are found without
// regard to case, and keep the spelling they were first written with.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelvo {

// The registry's value types by their numbers; other numbers are kept as they are.
enum class RegType : std::uint32_t {
  None = 0,
  String = 1,        // REG_SZ: text bytes and a terminating zero
  ExpandString = 2,  // REG_EXPAND_SZ: the same, with %NAME% references left unexpanded
  Binary = 3,        // REG_BINARY
  DWord = 4,         // REG_DWORD: 4 bytes, little-endian
};

struct RegValue {
  std::uint32_t Type = 0;
  std::string Data;  // the stored bytes; texts are windows-1251
};

// The 4 little-endian bytes of a REG_DWORD, and back (the bytes must be 4).
std::string DWordBytes(std::uint32_t value);
std::uint32_t DWordFromBytes(std::string_view bytes);

struct NamedValue {
  std::string Name;  // empty for a key's default value
  RegValue Value;
};

struct RegKey {
  std::string Path;
  std::vector<NamedValue> Values;  // in the order they were first written
  // Position in Values by the name folded to lower case, so that a key with many values
  // is read and written in linear time.
  std::unordered_map<std::string, size_t> ValueIndex;
};

class RegistryTree {
 public:
  // True for a path of one or more non-empty names separated by single backslashes.
  static bool IsValidKeyPath(std::string_view path);

  bool HasKey(std::string_view path) const;
  const RegValue* Find(std::string_view keyPath, std::string_view name) const;

  // Create the key and every missing parent; false for an invalid path.
  bool CreateKey(std::string_view path);
  bool Set(std::string_view keyPath, std::string_view name, RegValue value);

  // By path folded to lower case, so a parent always comes before its children.
  const std::map<std::string, RegKey>& Keys() const { return keys_; }

 private:
  RegKey* FindKey(std::string_view path);
  std::map<std::string, RegKey> keys_;
};

}  // namespace zelvo
