#include "desktop/form/FormLayout.h"

#include <QBitmap>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "desktop/base/Application.h"
#include "desktop/base/Colour.h"
#include "desktop/boxes/EntryBox.h"
#include "desktop/form/Gauge.h"
#include "desktop/form/NameEdit.h"
#include "desktop/form/PictureImage.h"
#include "desktop/form/TextLabel.h"
#include "game/GameState.h"
#include "records/CodePage.h"

namespace zabel::app {

namespace {


// A 24 x 24 button picture from the resources; its bottom-left colour is see-through,
// the way bitmap buttons have always treated their glyphs.
QIcon ButtonPicture(const char* name) {
  const QString path = QStringLiteral(":/icons/%1.bmp").arg(QLatin1String(name));
  if (!QFile::exists(path)) return QIcon();
  const QImage img = ReadImageAs(path, "bmp");  // named, so that no format plugin is loaded to guess it
  if (img.isNull()) return QIcon();
  QPixmap pm = QPixmap::fromImage(img);
  pm.setMask(QBitmap::fromImage(img.createMaskFromColor(img.pixel(0, img.height() - 1), Qt::MaskInColor)));
  return QIcon(pm);
}

// kClear becomes an invalid QColor, the mark for no colour; it is tested before the value is
// narrowed to 32 bits.
QColor ColourOf(int64_t c) { return c == kClear ? QColor() : ToQColor(static_cast<uint32_t>(c)); }

QWidget* Build(const ControlRow& r, QWidget* parent) {
  const QString text = r.text ? QString::fromUtf8(r.text) : QString();
  QWidget* w = nullptr;
  // Every kind has to set w here, as it is used unchecked right after the switch.
  switch (r.kind) {
    case Kind::Label: {
      auto* l = new TextLabel(parent);
      l->SetFontColour(ColourOf(r.colour));
      l->SetBackground(ColourOf(r.back));
      l->SetWordWrap(r.looks & kWrap);
      l->SetRightAligned(r.looks & kRight);
      if (r.ctl == Ctl::moji_l) l->SetCaption(IntroText());
      else if (r.ctl == Ctl::state_l) l->SetCaption(TeaserText());
      else l->SetCaption(sj(r.text));
      w = l;
      break;
    }
    case Kind::Image: {
      auto* p = new PictureImage(parent);
      if (r.text) p->setAccessibleName(text);
      w = p;
      break;
    }
    case Kind::Gauge: {
      auto* g = new Gauge(parent);
      g->setAccessibleName(text);
      g->SetColours(ColourOf(r.colour), ColourOf(r.back));
      g->SetMax(r.max);
      g->SetProgress(kGaugeStartProgress);
      w = g;
      break;
    }
    case Kind::Button:
    case Kind::PictureButton: {
      auto* b = new QPushButton(text, parent);
      // Keeps a dialog from picking this button for Enter by itself.
      b->setAutoDefault(false);
      if (r.tip) b->setToolTip(QString::fromUtf8(r.tip));
      if (r.picture) {
        b->setIcon(ButtonPicture(r.picture));
        b->setIconSize(QSize(24, 24));
      }
      w = b;
      break;
    }
    case Kind::GroupBox: {
      auto* box = new EntryBox(parent);
      box->setTitle(text);
      box->SetCaptionColour(ColourOf(r.colour));  // its back is black: the box paints it
      w = box;
      break;
    }
    case Kind::Edit: {
      auto* e = new NameEdit(parent);
      QPalette pal = e->palette();
      pal.setColor(QPalette::Text, ColourOf(r.colour));
      e->setPalette(pal);
      e->SetEntryText(sj(r.text));
      w = e;
      break;
    }
  }
  w->setObjectName(QString::fromLatin1(CtlName(r.ctl)));
  w->setGeometry(r.left, r.top, r.width, r.height);
  if (r.font.family) w->setFont(UiFont(r.font.family, r.font.px, r.font.bold, r.font.italic));
  if (!r.enabled) w->setEnabled(false);
  // An explicit hide lasts when the parent is shown later; the other children appear together with
  // the parent.
  if (!r.shown) w->hide();
  return w;
}

}  // namespace

std::array<QWidget*, kControlCount> BuildControls(QWidget* area) {
  std::array<QWidget*, kControlCount> built{};
  auto at = [&](Ctl c) -> QWidget*& { return built[static_cast<size_t>(c)]; };
  for (const ControlRow& r : FormControls()) at(r.ctl) = Build(r, r.inBox ? at(Ctl::entry_box) : area);

  // Labels, images and gauges are drawn in their order; the windowed controls lie
  // above them all, in theirs.
  for (const ControlRow& r : FormControls())
    if (Windowed(r.kind)) at(r.ctl)->raise();
  for (const StackedUnder& s : kStackedUnder) at(s.under)->stackUnder(at(s.over));  // the shop under the training button

  // The edit is read by the prompt above it.
  at(Ctl::entry_l)->setAccessibleName(QString::fromUtf8(RowOf(Ctl::Label12).text));

  // Tab order: the window's tab stops by their numbers, the box's own inside it.
  auto stops = [&](bool inBox) {
    std::vector<const ControlRow*> rows;
    for (const ControlRow& r : FormControls())
      if (r.tab != kNoTab && r.inBox == inBox) rows.push_back(&r);
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->tab < b->tab; });
    return rows;
  };
  std::vector<QWidget*> order;
  for (const ControlRow* r : stops(false)) {
    if (r->kind != Kind::GroupBox) {
      order.push_back(at(r->ctl));
      continue;
    }
    for (const ControlRow* inner : stops(true)) order.push_back(at(inner->ctl));
  }
  for (size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
  return built;
}

}  // namespace zabel::app
