#pragma once
// Small libraries written into a temporary folder for the main window's tests, and the
// doubles that stand in for a person: recorded message dialogs and closed-at-once windows.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/startup/platform_services.h"

namespace zelvo::test {

// An entry to write: its full name and its content, both UTF-8 (converted to
// windows-1251 on writing); track texts are scrambled with the text key.
struct FixtureEntry {
  std::string Name;
  std::string Content;
};

// Writes `entries` as the archive `file`.
void WriteLibrary(const std::filesystem::path& file, const std::vector<FixtureEntry>& entries,
                  std::string_view textKey);

// The standard fixture: artists "Группа" and "Solo" with albums of several kinds (years,
// no year, "Неизвестный", a "list" with separators, covers with and without a large one).
std::vector<FixtureEntry> StandardLibrary();

// A track text in the library's markup, lines joined by CR LF.
std::string TrackSource(const std::string& title, const std::string& info, const std::string& verse);

struct RecordedMessage {
  QString Title;
  QString Text;
  MessageKind Kind;
};

class RecordingDialogs final : public MessageDialog {
 public:
  void ShowMessageDialog(std::string_view title, std::string_view text, MessageKind kind) override {
    Messages.push_back({QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), kind});
  }
  std::vector<RecordedMessage> Messages;
};

}  // namespace zelvo::test
