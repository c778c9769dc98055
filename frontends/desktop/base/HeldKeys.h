// A key held down is one press. The keyboard repeats a held key, and every widget
// and shortcut of the game treats a repeat as "pressed once already" by its
// isAutoRepeat flag (the menu's actions, Enter on a button, Space on a button, the
// new-record box). On X11 the toolkit guesses that flag: the server sends each
// repeat as a release and a press at one time, and the toolkit calls the pair a
// repeat only when the press is already in its queue as it reads the release. When
// the game is busy (a reveal painting, a picture loading) the press often comes
// later, and the pair passes for a real release and a real press: B held at 100
// repeats a second played a turn for up to one repeat in six.
//
// So the game asks the X server for repeats without releases (XKB's detectable
// auto-repeat: a held key sends presses, and one release when it is let go), and
// this filter, on the application, knows which keys are down: a press of a key that
// is down is a repeat. It reaches the window again as a repeat (so a text field
// still types it, and the arrow keys still scroll a list), and before that the
// toolkit's shortcuts never see it as a press. A key let go while another program
// has the focus sends its release there: when the game gets the focus back, the keys
// that are no longer down are forgotten, and those still held stay held (a box that
// took the focus during a hold and closed again). On Wayland the toolkit makes the
// repeats itself and flags them right, and the filter is not installed.
#pragma once
#include <QObject>
#include <QSet>
#include <cstdint>

namespace zabel::app {

// Of `keys` (X key codes, as the key events' native scan codes), those the keyboard
// holds down now.
QSet<quint32> KeysStillDown(const QSet<quint32>& keys);

class HeldKeys : public QObject {
 public:
  explicit HeldKeys(QObject* parent = nullptr) : QObject(parent) {}

  // On X11, repeats without releases and the filter on the application. Once.
  static void Install();

  // Forgets the keys the keyboard no longer holds down.
  void CheckKeysStillDown() { down_ = KeysStillDown(down_); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::uint64_t pressOfOverride_ = 0;  // the key and time of a press let through as a shortcut check
  QSet<quint32> down_;                 // the keys held down, by their scan code (or key)
};

// On X11: asks the server to send a held key's repeats as presses alone. False where
// the server or the platform cannot (then the toolkit's own guess stands).
bool AskForRepeatsWithoutReleases();

}  // namespace zabel::app
