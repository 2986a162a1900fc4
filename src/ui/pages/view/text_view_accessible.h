#pragma once
// The text view as a screen reader reads it: the page's text as it is shown (Qt's own
// reading passes on the invisible marks that begin and end a table, which glue a news
// headline to its date), and the link that Tab has reached as a link of its own, named by
// its text, that a reader announces and can press.
class QTextBrowser;

namespace zelvo::ui {

// Makes `view` read as above.
void ReadAsShown(QTextBrowser& view);

// Tells a screen reader that the focus is on the link `view` has just selected by Tab.
void AnnounceFocusedLink(QTextBrowser& view);

}  // namespace zelvo::ui
