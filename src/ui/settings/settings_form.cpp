/*
 * A settings window with two tabs: one of check boxes, each bound by a member pointer to a program
 * flag, and one with the font name and size boxes, a live preview and colour labels. Edits change
 * only the boxes and the four working colours, and each edit rebuilds the preview. Apply or OK
 * write them into the shared application state; the main window then applies them, shows its page
 * again and saves the settings. The constructor builds the controls and then FormCreate fills them
 * and disables Apply, which any later edit enables again. Beeps and colour choices go through the
 * Beep and ChooseColour members.
 */
#include "ui/settings/settings_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/app/app_state.h"
#include "core/pages/font_size.h"
#include "platform/startup/platform_services.h"
#include "ui/access/accessible_names.h"
#include "ui/access/accessible_roles.h"
#include "ui/pages/view/text_view.h"
#include "ui/settings/font_size_validator.h"
#include "ui/text/archive_error_text.h"
#include "ui/text/qt_cp1251.h"
#include "ui/windows/link_label.h"
#include "ui/windows/main_window_link.h"

namespace zelvo {

namespace {

// Pairs a caption with the ProgramTP flag it edits, so one loop in FormCreate fills the boxes and
// one in ApplyBtClick writes them back.
struct FlagBox {
  const char* Caption;
  bool ProgramTP::*Flag;
};
// Order matters: box i is named CheckBox{i+1}, and DefaultBtClick checks every box except the last
// one.
const std::array<FlagBox, 7> kFlagBoxes{{
    {"Показывать \"Лого\" при запуске программы", &ProgramTP::ShowLogo},
    {"Проверять наличие новой версии при запуске программы", &ProgramTP::CheckNewVersion},
    {"Запомнить положение и размер окна при завершении программы", &ProgramTP::SavePositionForm},
    {"Запомнить выбранного исполнителя при завершении программы", &ProgramTP::SaveArtist},
    {"Всегда показывать значек в трее", &ProgramTP::IconTray},
    {"При нажатии на кнопку \"Свернуть\", сворачивать программу в трей", &ProgramTP::MinToTray},
    {"При нажатии на кнопку \"Закрыть\", сворачивать программу в трей", &ProgramTP::CloseToTray},
}};

// The colour labels and the parts they stand for, then the three example schemes.
const std::array<const char*, 7> kLabelCaptions{"Название песни", "Инфо о песне", "Текст песни", "Припев",
                                                "Пример 1", "Пример 2", "Пример 3"};
// Labels from this index on apply schemes: index 4 applies ExampleColourSchemes()[0], index 6
// applies [2]. A 13-pixel gap is placed before the first of them.
constexpr int kFirstSchemeLabel = 4;

// The sample's links, in the order of the parts.
const std::array<const char*, 4> kPreviewLinks{"heading_link", "info_link", "text_link", "refrain_link"};

// Only a lower bound: the constructor widens or heightens it where the layout's minimum is larger,
// e.g. a 380x330 minimum gives 403x330.
const QSize kDesignedSize(403, 308);

// The sizes listed in the size box; the validator, not this list, decides what may be typed.
const std::array<int, 16> kOfferedSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Arguments follow the TextColours order: name, info, text, refrain.
TextColours Scheme(std::string_view name, std::string_view info, std::string_view text, std::string_view refrain) {
  return {TextToColor(name), TextToColor(info), TextToColor(text), TextToColor(refrain)};
}

// Only the red, green and blue parts are carried over.
QColor ToQColour(TColor colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

// A focus that the user moved: by the mouse or the keyboard, not by opening the window.
bool MovedByUser(const QFocusEvent& event) {
  // Other reasons, such as the focus the window gives when it opens, return false, so opening the
  // window counts as no edit.
  switch (event.reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      return true;
    default:
      return false;
  }
}

// The box shows `text`, with the item of that text current when it has one. A box whose
// current item differs from its text picks that item for itself when the focus leaves it.
void ShowText(QComboBox* box, const QString& text) {
  // The index goes first because changing the current item rewrites the edit text; the text set
  // next is what stays shown.
  box->setCurrentIndex(box->findText(text));  // -1, no item, when none has it
  box->setEditText(text);
}

}  // namespace

// Built once on the first call. The schemes follow the labels "Пример 1" to "Пример 3", and the
// first one is also what DefaultBtClick applies.
const std::array<TextColours, 3>& ExampleColourSchemes() {
  static const std::array<TextColours, 3> schemes{
      Scheme("000040", "3C20D9", "000080", "000040"),
      Scheme("183717", "376C3E", "2E2C12", "2B677B"),
      Scheme("400006", "FF9FA7", "6C1325", "E82837"),
  };
  return schemes;
}

// setup.State and setup.MainWindow are dereferenced here, so neither may be null.
TSettingsForm::TSettingsForm(const SettingsFormSetup& setup, QWidget* owner)
    : QDialog(owner), setup_(setup), state_(*setup.State), main_(*setup.MainWindow) {
  Beep = [] { QApplication::beep(); };
  // QColorDialog gives an invalid colour when cancelled, which becomes no value here.
  ChooseColour = [this](const QColor& initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, this);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  setWindowTitle(QStringLiteral("Настройки"));
  // No minimize or maximize buttons are requested.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  ui::SetAccessibleText(PageControl, QStringLiteral("Разделы настроек"));
  // The tabs and buttons must exist before the layout below places them and before FormCreate
  // fills them.
  CreateGeneralTab();
  CreateViewTab();
  CreateButtons();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 5);
  layout->setSpacing(6);
  layout->addWidget(PageControl, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(DefaultBt);
  buttons->addStretch(1);
  buttons->addWidget(OKBt);
  buttons->addWidget(CancelBt);
  buttons->addWidget(ApplyBt);
  layout->addLayout(buttons);
  // The designed size, or more where the texts of a larger font need it.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  setFixedSize(kDesignedSize.expandedTo(layout->totalMinimumSize()));
  // Filling the boxes here emits no clicked, activated or textEdited signal, and FormCreate ends
  // by disabling Apply.
  FormCreate();
}

TSettingsForm::~TSettingsForm() = default;

void TSettingsForm::CreateGeneralTab() {
  TabSheet1 = new QWidget(PageControl);
  TabSheet1->setObjectName("TabSheet1");
  auto* boxes = new QVBoxLayout(TabSheet1);
  boxes->setContentsMargins(10, 11, 6, 6);
  boxes->setSpacing(6);
  for (std::size_t i = 0; i < kFlagBoxes.size(); ++i) {
    auto* box = new QCheckBox(QString::fromUtf8(kFlagBoxes[i].Caption), TabSheet1);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    box->installEventFilter(this);
    // clicked, unlike toggled, fires only on the user's action, so setChecked in FormCreate or
    // DefaultBtClick does not enable Apply.
    connect(box, &QCheckBox::clicked, this, [this] { EditMade(); });
    CheckBoxes[i] = box;
    boxes->addWidget(box);
  }
  boxes->addStretch(1);
  PageControl->addTab(TabSheet1, QStringLiteral("Общие"));
}

void TSettingsForm::CreateViewTab() {
  TabSheet2 = new QWidget(PageControl);
  TabSheet2->setObjectName("TabSheet2");

  GroupBox1 = new QGroupBox(QStringLiteral("Шрифт"), TabSheet2);
  FontComboBox = new QComboBox(GroupBox1);
  FontComboBox->setObjectName("FontComboBox");
  ui::SetAccessibleText(FontComboBox, QStringLiteral("Шрифт"), QStringLiteral("Шрифт текстов"));
  FontComboBox->setEditable(true);
  // Typed text is never added to the list as a new item.
  FontComboBox->setInsertPolicy(QComboBox::NoInsert);
  FontComboBox->setMinimumWidth(176);
  FontSize = new QComboBox(GroupBox1);
  FontSize->setObjectName("FontSize");
  ui::SetAccessibleText(FontSize, QStringLiteral("Размер шрифта"), QStringLiteral("Размер шрифта текстов в пунктах"));
  FontSize->setEditable(true);
  FontSize->setInsertPolicy(QComboBox::NoInsert);
  FontSize->setCompleter(nullptr);  // a typed "1" stays 1 and does not become 10
  FontSize->setMinimumWidth(56);
  for (const int size : kOfferedSizes) FontSize->addItem(QString::number(size));
  // The lambda reads Beep at each refusal, so whatever Beep holds at that moment is called. The
  // box owns the validator.
  FontSize->setValidator(new FontSizeValidator([this] { Beep(); }, FontSize));
  // The font boxes have no edit menu.
  FontComboBox->lineEdit()->setContextMenuPolicy(Qt::PreventContextMenu);
  FontSize->lineEdit()->setContextMenuPolicy(Qt::PreventContextMenu);
  auto* fontRow = new QHBoxLayout(GroupBox1);
  fontRow->setContentsMargins(8, 0, 8, 4);
  fontRow->setSpacing(6);
  fontRow->addWidget(FontComboBox, 1);
  fontRow->addWidget(FontSize);
  // Choosing the item already shown, or the box settling on the item of its text when the
  // focus leaves it, changes no value.
  const auto fontEdited = [this] {
    // Example: the preview shows a font at 12 and the user picks 12 again from the list; both
    // texts match the last preview, so nothing happens.
    if (FontComboBox->currentText() == previewFont_ && FontSize->currentText() == previewSize_) return;
    // BuildPreview records the texts it used, which is what the check above compares with.
    BuildPreview();
    EditMade();
  };
  connect(FontComboBox, &QComboBox::activated, this, fontEdited);
  // textEdited fires for typing only, not for ShowText's setEditText.
  connect(FontComboBox->lineEdit(), &QLineEdit::textEdited, this, fontEdited);
  connect(FontSize, &QComboBox::activated, this, fontEdited);
  connect(FontSize->lineEdit(), &QLineEdit::textEdited, this, fontEdited);

  GroupBox2 = new QGroupBox(QStringLiteral("Пример"), TabSheet2);
  PreviewText = new ui::TextView(GroupBox2);
  PreviewText->setObjectName("PreviewText");
  ui::SetAccessibleText(PreviewText, QStringLiteral("Пример"), QStringLiteral("Пример текста в выбранных шрифте и цветах"));
  PreviewText->setMinimumSize(240, 154);
  PreviewText->SetSelectionAllowed(false);
  connect(PreviewText, &ui::TextView::HotSpotClick, this,
          [this](const QString& target) { PreviewTextHotSpotClick(target); });
  auto* previewFrame = new QVBoxLayout(GroupBox2);
  previewFrame->setContentsMargins(6, 0, 6, 4);
  previewFrame->addWidget(PreviewText);

  GroupBox3 = new QGroupBox(QStringLiteral("Цвет"), TabSheet2);
  auto* labels = new QVBoxLayout(GroupBox3);
  labels->setContentsMargins(0, 2, 0, 4);
  labels->setSpacing(6);
  for (std::size_t i = 0; i < kLabelCaptions.size(); ++i) {
    if (i == kFirstSchemeLabel) labels->addSpacing(13);
    auto* label = new LinkLabel(QString::fromUtf8(kLabelCaptions[i]), GroupBox3);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    // The first four labels pick one part's colour; the last three apply a whole scheme.
    ui::SetAccessibleText(label, label->Caption(),
                          i < kFirstSchemeLabel ? QStringLiteral("Выбрать цвет") : QStringLiteral("Применить цветовую схему"));
    ui::SetAccessibleRole(label, QAccessible::Button);  // it acts here, it leads nowhere
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(103, label->sizeHint().height());
    // i is captured by value, so each label reports its own index.
    connect(label, &LinkLabel::clicked, this, [this, i] { LabelClick(static_cast<int>(i)); });
    Labels[i] = label;
    labels->addWidget(label);
  }
  labels->addStretch(1);

  auto* grid = new QGridLayout(TabSheet2);
  grid->setContentsMargins(3, 0, 3, 3);
  grid->setSpacing(6);
  grid->addWidget(GroupBox1, 0, 0);
  grid->addWidget(GroupBox2, 1, 0);
  grid->addWidget(GroupBox3, 1, 1);
  grid->setRowStretch(1, 1);
  PageControl->addTab(TabSheet2, QStringLiteral("Вид"));
}

void TSettingsForm::CreateButtons() {
  DefaultBt = new QPushButton(QStringLiteral("По умолчанию"), this);
  DefaultBt->setObjectName("DefaultBt");
  OKBt = new QPushButton(QStringLiteral("ОК"), this);
  OKBt->setObjectName("OKBt");
  CancelBt = new QPushButton(QStringLiteral("Отмена"), this);
  CancelBt->setObjectName("CancelBt");
  ApplyBt = new QPushButton(QStringLiteral("Применить"), this);
  ApplyBt->setObjectName("ApplyBt");
  // With auto-default off, a focused button does not take Enter; only OK does.
  for (QPushButton* button : {DefaultBt, OKBt, CancelBt, ApplyBt}) button->setAutoDefault(false);
  OKBt->setDefault(true);  // Enter accepts the window
  connect(DefaultBt, &QPushButton::clicked, this, [this] { DefaultBtClick(); });
  connect(OKBt, &QPushButton::clicked, this, [this] { OKBtClick(); });
  // Cancel closes without writing the edits made since the last Apply; anything already applied
  // stays.
  connect(CancelBt, &QPushButton::clicked, this, &QDialog::reject);
  connect(ApplyBt, &QPushButton::clicked, this, [this] { ApplyBtClick(); });
}

void TSettingsForm::FormCreate() {
  PageControl->setCurrentWidget(TabSheet1);
  const FontTP& font = state_.FontInfo;
  // Families are added before ShowText, so a saved font that is installed also becomes the current
  // item.
  for (const QString& family : QFontDatabase::families()) FontComboBox->addItem(family);
  // An empty saved font name shows the default name.
  ShowText(FontComboBox, FromCp1251(font.FontName.empty() ? font.DefFontName : font.FontName));
  ShowText(FontSize, QString::number(UsableFontSize()));
  for (std::size_t i = 0; i < kFlagBoxes.size(); ++i) CheckBoxes[i]->setChecked(state_.ProgramInfo.*kFlagBoxes[i].Flag);
  SetWorkColours({font.ColorName, font.ColorInfo, font.ColorText, font.ColorRefrain});
  BuildPreview();
  // Filling the controls above counts as no edit.
  ApplyBt->setEnabled(false);
}

// The size the settings hold when it is one the program draws, else the default size: a
// size from a damaged settings file is never offered again.
std::int32_t TSettingsForm::UsableFontSize() const {
  const FontTP& font = state_.FontInfo;
  // A stored size that IsDrawableFontSize rejects falls back to DefFontSize.
  return IsDrawableFontSize(font.FontSize) ? font.FontSize : font.DefFontSize;
}

void TSettingsForm::SetWorkColours(const TextColours& colours) {
  WorkColorName = colours.Name;
  WorkColorInfo = colours.Info;
  WorkColorText = colours.Text;
  WorkColorRefrain = colours.Refrain;
}

TextColours TSettingsForm::WorkColours() const { return {WorkColorName, WorkColorInfo, WorkColorText, WorkColorRefrain}; }

// Part numbers follow kLabelCaptions and kPreviewLinks: 0 name, 1 info, 2 text, 3 refrain. Any
// other value gives the refrain colour.
TColor& TSettingsForm::WorkColour(int part) {
  switch (part) {
    case 0:
      return WorkColorName;
    case 1:
      return WorkColorInfo;
    case 2:
      return WorkColorText;
    default:
      return WorkColorRefrain;
  }
}

void TSettingsForm::EditMade() { ApplyBt->setEnabled(true); }

void TSettingsForm::BuildPreview() {
  // An emptied size box is shown as "0", so the preview and previewSize_ have a number;
  // AppliedFontSize later refuses that 0.
  if (FontSize->currentText().isEmpty()) ShowText(FontSize, QStringLiteral("0"));
  previewFont_ = FontComboBox->currentText();
  previewSize_ = FontSize->currentText();
  // The page builder takes the font name and size as windows-1251 text.
  const Lines page = BuildPreviewPage(ToCp1251(previewFont_), ToCp1251(previewSize_), WorkColours());
  PreviewText->LoadPage(JoinLines(page));
}

TColor TSettingsForm::PickColor(TColor colour) {
  const std::optional<QColor> chosen = ChooseColour(ToQColour(colour));
  // A cancelled dialog keeps the colour and counts as no edit.
  if (!chosen) return colour;
  EditMade();
  return MakeColor(static_cast<std::uint8_t>(chosen->red()), static_cast<std::uint8_t>(chosen->green()),
                   static_cast<std::uint8_t>(chosen->blue()));
}

void TSettingsForm::EditColour(int part) {
  TColor& colour = WorkColour(part);
  // Writes through the reference into the working colour, so the preview built next shows it.
  colour = PickColor(colour);
  BuildPreview();
}

void TSettingsForm::PreviewTextHotSpotClick(const QString& target) {
  for (std::size_t part = 0; part < kPreviewLinks.size(); ++part) {
    // A target that matches none of the links changes nothing.
    if (target == QLatin1String(kPreviewLinks[part])) EditColour(static_cast<int>(part));
  }
}

void TSettingsForm::LabelClick(int label) {
  if (label < kFirstSchemeLabel) {
    EditColour(label);
    return;
  }
  // Example: label 6 applies ExampleColourSchemes()[2].
  SetWorkColours(ExampleColourSchemes()[static_cast<std::size_t>(label - kFirstSchemeLabel)]);
  BuildPreview();
  EditMade();
}

void TSettingsForm::DefaultBtClick() {
  // Every box is checked except the last, the close-to-tray box.
  for (QCheckBox* box : CheckBoxes) box->setChecked(box != CheckBoxes.back());
  ShowText(FontComboBox, FromCp1251(state_.FontInfo.DefFontName));
  ShowText(FontSize, QString::number(state_.FontInfo.DefFontSize));
  SetWorkColours(ExampleColourSchemes().front());
  BuildPreview();
  // Counts as an edit even when every value already matched the defaults.
  EditMade();
}

// The size box's number when the program can draw it. An empty box reads 0, and a page
// at 0 points is no page: a browser shows a saved page of that size without its text,
// while the view keeps its size and the next start reads 0 as the default. The size in
// use then stays, with a beep, and the box shows it again.
std::int32_t TSettingsForm::AppliedFontSize() {
  // ParseFontSizeText gives no value for an empty box or one with characters other than digits.
  const std::optional<std::int32_t> typed = ParseFontSizeText(FontSize->currentText().toStdString());
  if (typed && IsDrawableFontSize(*typed)) return *typed;
  Beep();
  // The stored size when drawable, else the default size, as UsableFontSize decides.
  const std::int32_t kept = UsableFontSize();
  ShowText(FontSize, QString::number(kept));
  BuildPreview();
  return kept;
}

void TSettingsForm::ApplyBtClick() {
  for (std::size_t i = 0; i < kFlagBoxes.size(); ++i) state_.ProgramInfo.*kFlagBoxes[i].Flag = CheckBoxes[i]->isChecked();
  FontTP& font = state_.FontInfo;
  font.FontName = ToCp1251(FontComboBox->currentText());
  // This may beep and put the kept size back in the box before the size is stored.
  font.FontSize = AppliedFontSize();
  font.ColorName = WorkColorName;
  font.ColorInfo = WorkColorInfo;
  font.ColorText = WorkColorText;
  font.ColorRefrain = WorkColorRefrain;
  // The state is written in full before the main window reads it. Saving comes after
  // ShowPageInView, which catches its own exceptions, so the settings are saved even when showing
  // the page fails.
  main_.ApplyTraySetting();
  main_.ApplyTextViewDefaults();
  ShowPageInView();
  main_.SaveSettings();
  // Apply stays off until the next edit.
  ApplyBt->setEnabled(false);
}

void TSettingsForm::ShowPageInView() {
  try {
    // For any other page kind nothing is shown again.
    switch (state_.PageKind) {
      case kTrackPage:
        main_.ShowTrack();
        break;
      case kLibraryPage:
        main_.ShowLibraryPage();
        break;
      case kArtistPage:
        main_.ShowArtistPage();
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    // The library could not be read again; the settings are applied and saved all the same.
    const QString text = LibraryReadFailureText(error, FromCp1251(state_.DataFileName));
    setup_.Messages->ShowMessageDialog("Ошибка!", text.toStdString(), MessageKind::Error);
  }
}

void TSettingsForm::OKBtClick() {
  // Applies even when Apply is disabled, then closes the window with accept.
  ApplyBtClick();
  accept();
}

bool TSettingsForm::eventFilter(QObject* watched, QEvent* event) {
  // A check box that the user moves the focus to counts as an edit, changed or not.
  if (event->type() == QEvent::FocusIn && MovedByUser(*static_cast<QFocusEvent*>(event))) {
    for (QCheckBox* box : CheckBoxes) {
      // Only the general tab's check boxes count; any other watched object is passed on unchanged.
      if (watched == box) EditMade();
    }
  }
  // The event is never consumed here; the base class decides.
  return QDialog::eventFilter(watched, event);
}

}  // namespace zelvo
