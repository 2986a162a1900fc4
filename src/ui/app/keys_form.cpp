#include "ui/app/keys_form.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zelvo {

TKeysForm::TKeysForm(const std::vector<KeyRow>& rows, QWidget* parent) : QDialog(parent) {
  setObjectName("KeysForm");
  setWindowTitle("Клавиши");
  KeyList = new QTreeWidget(this);
  KeyList->setObjectName("KeyList");
  KeyList->setAccessibleName("Клавиши программы");
  KeyList->setColumnCount(2);
  KeyList->setHeaderLabels({"Клавиши", "Действие"});
  KeyList->setRootIsDecorated(false);
  KeyList->setAlternatingRowColors(true);
  for (const KeyRow& row : rows) new QTreeWidgetItem(KeyList, {row.Keys, row.Action});
  KeyList->resizeColumnToContents(0);
  KeyList->resizeColumnToContents(1);
  KeyList->header()->setStretchLastSection(true);
  CloseBt = new QPushButton("Закрыть", this);
  CloseBt->setObjectName("CloseBt");
  CloseBt->setAccessibleName("Закрыть");
  CloseBt->setDefault(true);
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(KeyList, 1);
  layout->addWidget(CloseBt, 0, Qt::AlignRight);
  setTabOrder(KeyList, CloseBt);
  FitList(static_cast<int>(rows.size()));
}

// Every row whole, as far as the screen allows: the list is as wide as its columns and as
// tall as its rows (the interface font may be larger than the one the window was drawn for).
void TKeysForm::FitList(int rowCount) {
  const int frame = 2 * KeyList->frameWidth();
  const int scrollBar = KeyList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, KeyList);
  const int width = KeyList->columnWidth(0) + KeyList->columnWidth(1) + frame + scrollBar;
  const int height = KeyList->header()->sizeHint().height() + rowCount * std::max(1, KeyList->sizeHintForRow(0)) + frame;
  const QScreen* screen = this->screen();
  const QSize room = screen != nullptr ? screen->availableGeometry().size() * 0.8 : QSize(width, height);
  KeyList->setMinimumSize(std::min(std::max(width, 440), room.width()), std::min(std::max(height, 400), room.height()));
  adjustSize();
}

}  // namespace zelvo
