#pragma once
// Printing the text in view through Qt's print dialogs: the preview shows the pages as the
// printer gets them, in the user's font and colours or, by a check box in its tool bar,
// black on white.
#include "core/app/app_state.h"
#include "core/songbook/book_plan.h"

class QPrinter;
class QWidget;

namespace zelvo::print {

struct BookStyle;

// Draws the book on the printer's pages (title and contents pages for a songbook).
// False when the printer cannot be started.
bool PrintBook(QPrinter& printer, const AppState& state, const songbook::BookPlan& plan, const BookStyle& style);

// The preview window for the plan, modal over `parent`; printing from it prints the book.
void PrintWithPreview(QWidget* parent, const AppState& state, const songbook::BookPlan& plan);

}  // namespace zelvo::print
