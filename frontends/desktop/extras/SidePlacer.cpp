#include "desktop/extras/SidePlacer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "desktop/extras/Settings.h"
#include "desktop/base/Application.h"
#include "desktop/base/Placement.h"

namespace zabel::app {

namespace {

// The frame's margins: what the window manager adds around the window. Until it told
// them (an X11 window manager does so a little after the window is mapped; none are
// known before the window is first shown) a thin border and a title bar are counted,
// so that a window sized to the screen does not reach below it.
QSize Margins(const QWidget* w) {
  const QSize m = w->frameGeometry().size() - w->size();
  return m.isNull() ? AssumedFrame() : m;
}

// Whether the window system told the frame around `w`.
bool FrameKnown(const QWidget* w) { return !(w->frameGeometry().size() - w->size()).isNull(); }

// Puts the corner of the frame of `w` at `at`. A window is placed by its frame: moved
// before it is made, it is made asking the window manager to put its frame's corner
// there; once made, its frame's corner is set. A move() of a window that is made would
// place its client area by the margins the toolkit knows at that moment, none until
// the window manager told them (a little after the window is mapped): the client area
// would land where the frame was meant to go. At a zoom a frame of an odd number of
// pixels does not divide into the toolkit's pixels either.
void PutFrameAt(QWidget* w, const QPoint& at) {
  QWindow* window = w->windowHandle();
  if (window && w->testAttribute(Qt::WA_WState_Created))
    window->setFramePosition(at);
  else
    w->move(at);
}

}  // namespace

SidePlacer::SidePlacer(QWidget* game, std::map<std::string, QPoint>* places, std::function<void()> changed,
                       QObject* parent)
    : QObject(parent), game_(game), places_(places), changed_(std::move(changed)) {}

void SidePlacer::Add(QWidget* w, const std::string& key) {
  sides_[w] = Side{key, w->size(), {}, {}, false};
  w->installEventFilter(this);
}

void SidePlacer::Show(QWidget* w) {
  Side& side = sides_.at(w);
  if (!w->isVisible()) {  // an open one stays where it is, also where the player moved it
    // Placed before it is first made, it is made to come up with its frame there.
    if (!w->testAttribute(Qt::WA_WState_Created)) Place(w, side);
    w->show();
    Place(w, side);  // by its frame, counting its margins where they are known by now
  }
  w->raise();
  w->activateWindow();
}

void SidePlacer::Place(QWidget* w, Side& side) {
  QScreen* s = game_->screen() ? game_->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QSize margins = Margins(w);
  QRect frame;
  const auto kept = places_->find(side.key);
  QScreen* keptOn = kept != places_->end() ? ScreenAtScreenPixel(kept->second + QPoint(8, 8)) : nullptr;
  if (keptOn) {
    // Where the player put it, on the screen it was put on, moved onto that screen.
    const QRect room = keptOn->availableGeometry();
    const QPoint at = FromScreenPixels(kept->second, keptOn->geometry().topLeft(), keptOn->devicePixelRatio());
    const QSize size = (side.wanted + margins).boundedTo(room.size());
    frame = QRect(KeptOnScreen(room, size, at), size);
  } else {
    frame = SidePlace(s->availableGeometry(), game_->frameGeometry(), side.wanted + margins, kReadableMinimum + margins);
  }
  side.placed = true;
  side.placedAt = frame.topLeft();
  side.placedMargins = margins;
  side.frameKnown = FrameKnown(w);
  w->resize(frame.size() - margins);
  PutFrameAt(w, frame.topLeft());  // after the resize, which places the client area
  side.settled = FrameKnown(w) && w->pos() == side.placedAt;
}

void SidePlacer::KeepPlace(QWidget* w, const Side& side) {
  // Not moved by the player: where Place() put it, or never reported there. The toolkit
  // learns a window's place and frame from the window system's reports of its moves,
  // which may lag behind (a close can come before the last of them) or come before the
  // window manager told the frame (the client area's corner is then counted as the
  // frame's); a window the player moved was reported where Place() put it first.
  if (!side.placed || !side.settled || w->pos() == side.placedAt || !FrameKnown(w)) return;
  QScreen* s = w->screen();
  if (!s) return;
  const QPoint at = ToScreenPixels(w->pos(), s->geometry().topLeft(), s->devicePixelRatio());
  const auto it = places_->find(side.key);
  if (it != places_->end() && it->second == at) return;
  (*places_)[side.key] = at;
  if (changed_) changed_();
}

void SidePlacer::KeepOpenPlaces() {
  for (auto& [w, side] : sides_)
    if (w->isVisible()) KeepPlace(w, side);
}

bool SidePlacer::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  const auto it = w ? sides_.find(w) : sides_.end();
  if (it != sides_.end()) {
    Side& side = it->second;
    switch (event->type()) {
      case QEvent::Hide:
        KeepPlace(w, side);
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (side.placed && FrameKnown(w) && w->pos() == side.placedAt) side.settled = true;
        // Placed before its frame was known (an X11 window manager tells it a little
        // after the window is mapped): placed again for the frame it has, once.
        if (side.placed && !side.frameKnown && w->isVisible() && FrameKnown(w)) Place(w, side);
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zabel::app
