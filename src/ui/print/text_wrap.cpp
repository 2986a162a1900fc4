#include "ui/print/text_wrap.h"

#include <QTextLayout>

namespace zelvo::print {

std::unique_ptr<QTextLayout> WrapText(const QString& text, const QFont& font, QPaintDevice* device, double width,
                                      Qt::Alignment alignment) {
  auto layout = std::make_unique<QTextLayout>(text, font, device);
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->beginLayout();
  double y = 0;
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout->endLayout();
  return layout;
}

double HeightOf(const QTextLayout& layout) {
  // The bounding rectangle may differ from this by a fraction; page breaks must compare
  // what placing the lines one by one adds up to.
  double height = 0;
  for (int i = 0; i < layout.lineCount(); ++i) height += layout.lineAt(i).height();
  return height;
}

}  // namespace zelvo::print
