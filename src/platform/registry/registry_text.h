#pragma once
// The settings file: the registry tree as REGEDIT4 text, which a user can read and edit.
//
//   REGEDIT4
//   ; comment lines start with a semicolon
//   [HKEY_CURRENT_USER\Software\Vantrel\Zelvo v2.1]
//   "FontName"="Arial"               REG_SZ, the terminating zero implied
//   "FontSize"=dword:0000000a        REG_DWORD
//   "Raw"=hex:01,02                  REG_BINARY
//   "Temp"=hex(2):25,00              any other type by its number, the bytes as stored
//
// Quoted texts are UTF-8 in the file and windows-1251 in memory; inside quotes a backslash
// and a double quote are written \\ and \". Bytes written as hex are the stored bytes.
#include <string>
#include <string_view>

#include "platform/registry/registry_tree.h"

namespace zelvo {

struct ParsedRegistry {
  RegistryTree Tree;
  // Some line or value could not be read (and was left out), or the text is not REGEDIT4.
  bool Damaged = false;
};

std::string FormatRegistryText(const RegistryTree& tree);
ParsedRegistry ParseRegistryText(std::string_view text);

}  // namespace zelvo
