/*
 * Draws the book on a printer and shows it in Qt's print preview. PrintBook passes the app state's
 * archive, text key and font-based style to a BookDrawer. PrintWithPreview sets up an A4
 * high-resolution printer and adds a black-on-white check box to the preview's tool bar. The
 * preview then redraws every page through PrintBook whenever it asks for pages or the box is
 * toggled.
 */
#include "ui/print/print_preview.h"

#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include "ui/print/book_drawer.h"
#include "ui/print/book_style.h"
#include "ui/print/preview_keyboard.h"

namespace zelvo::print {

bool PrintBook(QPrinter& printer, const AppState& state, const songbook::BookPlan& plan, const BookStyle& style) {
  // The empty braces give no progress callback. The page numbers MeasureAndDraw returns are
  // dropped; only whether it produced any is kept.
  return BookDrawer(state.PakFile, state.TextKey, plan, style, {}).MeasureAndDraw(printer).has_value();
}

void PrintWithPreview(QWidget* parent, const AppState& state, const songbook::BookPlan& plan) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(PageSizeOf(Paper::A4));
  QPrintPreviewDialog preview(&printer, parent);
  preview.setWindowTitle(QStringLiteral("Печать"));
  auto* black = new QCheckBox(QStringLiteral("&Черным по белому"), &preview);
  black->setAccessibleName(QStringLiteral("Черным по белому"));
  // The preview's own tool bar holds its commands; the check box joins them at the end.
  if (auto* bar = preview.findChild<QToolBar*>()) bar->addWidget(black);
  MakeKeyboardReady(preview);
  // The lambda holds state, plan and black by reference. This stays valid because exec() below
  // blocks while all three still live.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
    PrintBook(*target, state, plan, StyleFromFont(state.FontInfo, black->isChecked()));
  });
  // updatePreview makes the preview emit paintRequested again, so the pages are redrawn in the
  // newly chosen colours.
  QObject::connect(black, &QCheckBox::toggled, &preview, [&preview] {
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) pages->updatePreview();
  });
  preview.exec();
}

}  // namespace zelvo::print
