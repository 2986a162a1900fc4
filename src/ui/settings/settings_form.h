#pragma once
// The settings window: the behaviour flags on "Общие"; the text font, its size and the four
// text colours on "Вид", with a live sample page. A click on a part of the sample or on a
// colour label chooses that colour; three example labels set whole colour schemes.
// "Применить" and "ОК" take the edited values into the settings, show the page in view
// again with them and save the settings; "Отмена" closes without applying.
#include <QColor>
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/pages/preview_page.h"
#include "core/text/colour_text.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace zelvo {

struct AppState;
class LinkLabel;
class MainWindowLink;
class MessageDialog;
namespace ui {
class TextView;
}

// The colour schemes of "Пример 1", "Пример 2" and "Пример 3"; the first is the default.
const std::array<TextColours, 3>& ExampleColourSchemes();

struct SettingsFormSetup {
  AppState* State = nullptr;
  MainWindowLink* MainWindow = nullptr;
  MessageDialog* Messages = nullptr;
};

class TSettingsForm : public QDialog {
  Q_OBJECT
 public:
  TSettingsForm(const SettingsFormSetup& setup, QWidget* owner);
  ~TSettingsForm() override;

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  std::array<QCheckBox*, 7> CheckBoxes{};  // CheckBox1 ... CheckBox7
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QComboBox* FontComboBox = nullptr;
  QComboBox* FontSize = nullptr;
  ui::TextView* PreviewText = nullptr;
  std::array<LinkLabel*, 7> Labels{};  // Label1 ... Label7
  QPushButton* DefaultBt = nullptr;
  QPushButton* OKBt = nullptr;
  QPushButton* CancelBt = nullptr;
  QPushButton* ApplyBt = nullptr;

  // Asks the user for a colour, starting from the given one; nullopt when cancelled. The
  // system's colour dialog unless replaced (tests answer in its place).
  std::function<std::optional<QColor>(const QColor&)> ChooseColour;
  // The refusal of a size box edit; the system's beep unless replaced.
  std::function<void()> Beep;

  TColor WorkColorName = 0;
  TColor WorkColorInfo = 0;
  TColor WorkColorText = 0;
  TColor WorkColorRefrain = 0;

  // The sample page from the two font boxes and the working colours.
  void BuildPreview();
  TColor PickColor(TColor colour);
  void PreviewTextHotSpotClick(const QString& target);
  void LabelClick(int label);  // 0 for Label1 ... 6 for Label7
  void DefaultBtClick();
  void ApplyBtClick();
  void OKBtClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateGeneralTab();
  void CreateViewTab();
  void CreateButtons();
  void FormCreate();
  void SetWorkColours(const TextColours& colours);
  TextColours WorkColours() const;
  TColor& WorkColour(int part);  // 0 title, 1 information line, 2 verses, 3 refrains
  void EditMade();
  void EditColour(int part);  // PickColor for one part, then BuildPreview
  std::int32_t UsableFontSize() const;
  std::int32_t AppliedFontSize();
  void ShowPageInView();

  SettingsFormSetup setup_;
  AppState& state_;
  MainWindowLink& main_;
  // The font and size texts the sample was last built with.
  QString previewFont_;
  QString previewSize_;
};

}  // namespace zelvo
