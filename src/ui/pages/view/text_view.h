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

#include "ui/pages/view/page_repair.h"

namespace zelvo::ui {

class TextView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit TextView(QWidget* parent = nullptr);

  // Shows a page given as windows-1251 HTML. Every picture the page shows is read during
  // this call, so picture files may be deleted as soon as it returns. A page too large to
  // show quickly is cut, with a note saying so at its top.
  void LoadPage(const std::string& cp1251Html);
  // Shows `text` literally: markup in it is not interpreted.
  void ShowPlainText(const QString& text);
  void Clear();

  void SelectAll();
  void CopySelection();
  bool HasSelection() const;

  // What text without a font, size or colour of its own is shown in.
  void SetDefaultFontName(const QString& name);
  void SetDefaultFontSize(int points);
  void SetDefaultTextColor(const QColor& color);

  // Whether the user can select text; links stay clickable either way.
  void SetSelectionAllowed(bool allowed);
  // The blank space around the page, in pixels.
  void SetPageMargin(int pixels);

 signals:
  // A link was clicked; `target` is its href exactly as the page wrote it.
  void HotSpotClick(const QString& target);

 protected:
  // Pictures come only from what the load preloaded; nothing else is ever read.
  QVariant loadResource(int type, const QUrl& name) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // A piece of a link shown in its hover style, with the format to give back.
  struct HoveredPiece {
    int start;
    int end;
    QTextCharFormat format;
  };

  void StartNewDocument();
  void PreloadPictures(const std::vector<PagePicture>& pictures);
  void ReportAnchor(const QUrl& url);
  void HoverLinkAt(const QPoint& viewportPoint);
  void LeaveHoveredLink();

  std::vector<QString> linkTargets_;
  QHash<QString, QImage> pictures_;  // by PictureName
  LinkHoverStyle linkHover_;
  std::vector<HoveredPiece> hovered_;
  int pageMargin_;
};

}  // namespace zelvo::ui
