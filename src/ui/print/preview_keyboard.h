#pragma once
// Qt's print preview made usable from the keyboard and for a screen reader: its tool bar's
// buttons are Tab stops named in Russian, its main commands have keys (Ctrl+P prints,
// PgUp/PgDown turn the pages, Ctrl+Plus/Minus zoom), and its fields and page view have names.
class QPrintPreviewDialog;

namespace zelvo::print {

void MakeKeyboardReady(QPrintPreviewDialog& preview);

}  // namespace zelvo::print
