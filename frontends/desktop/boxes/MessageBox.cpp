#include "desktop/boxes/MessageBox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "desktop/base/Application.h"
#include "desktop/boxes/DialogText.h"

namespace zabel::app {

int CaptionRoom(const QString& caption, const QFont& font) {
  // The caption in a title bar's font, a little larger than the box's own, beside the
  // window manager's icon and its buttons.
  QFont title = font;
  if (title.pixelSize() > 0) title.setPixelSize(title.pixelSize() * 5 / 4);
  else title.setPointSizeF(title.pointSizeF() * 1.25);
  return QFontMetrics(title).horizontalAdvance(caption) + kTitleBarButtonsRoom;
}

void GiveRoomForCaption(QMessageBox& box) {
  // A message box is only as wide as its text: for a short one ("名前を入力してね") too
  // narrow for the caption, which the window manager then cuts to its first letter.
  // QMessageBox sets its own size, so the room is a spacer below its rows.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(CaptionRoom(box.windowTitle(), box.font()), 0, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void ShowMessageBox(QWidget* parent, const std::string& textCp932) {
  QMessageBox box(QMessageBox::NoIcon, AppTitle(), BoxText(textCp932), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  GiveRoomForCaption(box);
  box.setObjectName(QStringLiteral("message"));
  box.exec();
}

}  // namespace zabel::app
