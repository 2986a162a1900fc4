#pragma once
// The text view: shows the program's HTML pages the way a browser shows them, shows plain
// texts, and reports link clicks to its owner instead of following them.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QUrl>
#include <optional>
#include <string>
#include <vector>

#include "ui/pages/view/found_marks.h"
#include "ui/pages/view/page_repair.h"

namespace zelvo::ui {

class TextView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TextView(QWidget* parent = nullptr);

  // Shows a page given as windows-1251 HTML. Every picture the page shows is read during
  // this call, so picture files may be deleted as soon as it returns. A page too large to
  // show quickly is cut, with a note saying so at its top; pictures past what one page may
  // hold in memory are left out.
  void LoadPage(const std::string& cp1251Html);
  // Shows `text` literally: markup in it is not interpreted.
  void ShowPlainText(const QString& text);
  void Clear();

  void SelectAll();
  void CopySelection();
  bool HasSelection() const;

  // What text without a font, size or colour of its own is shown in. A text colour that
  // would be hard to read on the palette's background (a dark desktop's) is shown on white.
  void SetDefaultFontName(const QString& name);
  void SetDefaultFontSize(int points);
  void SetDefaultTextColor(const QColor& color);

  // The zoom in percent: every size of the page is shown that much larger (the page itself
  // is not changed, so a saved page keeps its sizes).
  void SetZoom(int percent);
  int Zoom() const { return zoom_; }
  // Space kept free below the text for a bar over the view's bottom edge.
  void SetBottomMargin(int pixels) { setViewportMargins(0, 0, 0, pixels); }
  // Counts the pages shown: tells a page from the one before even when nothing else does.
  int PageNumber() const { return pageNumber_; }

  // Marks the places of a found phrase in the page shown (see FoundMarks), the current one
  // (-1: none) in another colour; no places: no marks. A new page starts without marks.
  void MarkFoundPlaces(std::vector<search::TextSpan> places, int current);
  const FoundMarks& Marks() const { return marks_; }

  // Whether the user can select text; links stay clickable either way.
  void SetSelectionAllowed(bool allowed);
  // The blank space around the page, in pixels.
  void SetPageMargin(int pixels);
  // Whether pictures may come from local files. Pages that come from the network show only
  // the pictures they carry themselves ("data:" addresses): their content must not name
  // files for the program to read.
  void SetLocalPicturesAllowed(bool allowed) { localPictures_ = allowed; }

 signals:
  // A link was clicked; `target` is its href exactly as the page wrote it.
  void HotSpotClick(const QString& target);
  // Another page (or nothing) is shown now.
  void PageShown();
  // The wheel was turned with Ctrl held, by `steps` notches (away from the user: above 0).
  void ZoomWheel(int steps);

 protected:
  // Pictures come only from what the load preloaded; nothing else is ever read.
  QVariant loadResource(int type, const QUrl& name) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // A piece of a link shown in its hover style, with the format to give back.
  struct HoveredPiece {
    int start;
    int end;
    QTextCharFormat format;
  };

  void ApplyReadableBackground();
  void StartNewDocument();
  void ResetPage();
  void ApplyZoom(QTextDocument& document);
  void PreloadPictures(const std::vector<PagePicture>& pictures);
  void ReportAnchor(const QUrl& url);
  void HoverLinkAt(const QPoint& viewportPoint);
  void LeaveHoveredLink();

  QColor textColour_;  // the default text colour; none: the palette's
  std::vector<QString> linkTargets_;
  QHash<QString, QImage> pictures_;  // by PictureName
  LinkHoverStyle linkHover_;
  std::vector<HoveredPiece> hovered_;
  int pageMargin_;
  bool localPictures_ = true;
  int zoom_ = 100;
  // The layout's paint device: its resolution scales what the page gives in points.
  QImage zoomDevice_;
  int wheelAngle_ = 0;  // turned with Ctrl held and not yet a whole notch
  int pageNumber_ = 0;
  FoundMarks marks_;
};

}  // namespace zelvo::ui
