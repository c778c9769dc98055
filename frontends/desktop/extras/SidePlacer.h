// Where the log, records and help windows open. The first time (and whenever the player
// has not moved one) beside the game window, shrunk to the room there, so that it covers
// none of the game's buttons and status labels where the screen has room; where the
// player moved one, there again at the next opening and the next start, moved back onto
// the screen when the screen changed. Never larger than the screen, at any zoom: what
// they show scrolls inside them. The maths are Placement.h's.
#pragma once
#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>
#include <map>
#include <string>

class QWidget;

namespace zabel::app {

// The smallest a window beside the game is made to fit the room there: still readable.
inline constexpr QSize kReadableMinimum(240, 160);

class SidePlacer : public QObject {
  Q_OBJECT

 public:
  // `game` is the game window; `places` the places the player chose (the settings'),
  // by key; `changed` is called when one of them changed (the settings are saved).
  SidePlacer(QWidget* game, std::map<std::string, QPoint>* places, std::function<void()> changed,
             QObject* parent = nullptr);
  // Takes on `w` under `key`; the size it has now is the size it wants.
  void Add(QWidget* w, const std::string& key);
  // Shows `w`, placed and sized, raised and active.
  void Show(QWidget* w);
  // Keeps the places of the open windows the player moved (at the close).
  void KeepOpenPlaces();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Side {
    std::string key;
    QSize wanted;         // its size, without its frame, as it was made
    QPoint placedAt;      // where Place() put its frame, in the toolkit's pixels
    QSize placedMargins;  // the frame's margins Place() counted with
    bool placed = false;
    bool frameKnown = false;  // placed with the margins the window system told
    // The window system reported its frame where Place() put it: until then its place
    // is still on the way there, not one the player chose.
    bool settled = false;
  };
  void Place(QWidget* w, Side& side);
  void KeepPlace(QWidget* w, const Side& side);

  QWidget* game_;
  std::map<std::string, QPoint>* places_;
  std::function<void()> changed_;
  std::map<QWidget*, Side> sides_;
};

}  // namespace zabel::app
