// A player's hand for the game as a Wayland client under a headless compositor,
// which has no seat to click with. Loaded into the real executable by LD_PRELOAD from
// the test, never built into the game. Once the game window is shown it does what a
// player would, each step after the state it needs:
//   1. ＲｅＳＴＡＲＴ, then the adventure button: one turn, over when the days label
//      no longer shows 365 days;
//   2. the maximise request that the toolkit's title bar button sends
//      (QWindow::setWindowStates with the maximised state toggled, as the button
//      does), then, once the window has been painted again after it, the same
//      button again; the compositor's answer to that second request means it took
//      the frame drawn after the first; the same for full screen;
//   3. the close request of the title bar's close button.
// Each step is a line on stderr ("driver: ..."), for the test to read.
// ZABEL_DRIVER_SHOT, when set, names a PNG for the window as painted maximised.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Each step on a line of its own; the time since the start on a second line, so that
// a failure under load shows where the time went.
QElapsedTimer since;  // started when the application starts

void Say(const char* what) {
  std::fprintf(stderr, "driver: %s\ndriver at %lld ms\n", what, static_cast<long long>(since.elapsed()));
  std::fflush(stderr);
}

QWidget* Game() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("Form1") && w->isVisible() && w->windowHandle() &&
        w->windowHandle()->isExposed())
      return w;
  return nullptr;
}

QString DaysText(QWidget* game) {
  auto* label = game->findChild<QWidget*>(QStringLiteral("time_l"));
  QAccessibleInterface* a = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
  return a ? a->text(QAccessible::Name) : QString();
}

// Calls `step` every 20 ms until it returns true.
void Until(std::function<bool()> step) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, qApp, [timer, step] {
    if (step()) timer->deleteLater();
  });
  timer->start(20);
}

void Click(QWidget* game, const char* name) {
  if (auto* b = game->findChild<QPushButton*>(QLatin1String(name))) b->click();
}

// Toggles `state` (maximised, as the title bar's button does it, or full screen) and
// waits for the window system's answer; then calls `then`.
void Toggle(QWindow* w, Qt::WindowState state, bool wanted, std::function<void()> then) {
  w->setWindowStates(w->windowStates() ^ state);
  auto done = std::make_shared<bool>(false);
  QObject::connect(w, &QWindow::windowStateChanged, qApp, [w, state, wanted, then, done](Qt::WindowState) {
    if (*done || bool(w->windowStates() & state) != wanted) return;
    *done = true;
    then();
  });
}

class PaintWatch : public QObject {
 public:
  explicit PaintWatch(std::function<void()> then) : then_(std::move(then)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && then_) {
      auto then = std::move(then_);
      then_ = nullptr;
      QTimer::singleShot(0, qApp, then);  // after the frame is handed to the compositor
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

void Drive() {
  since.start();
  Until([] {
    QWidget* game = Game();
    if (!game) return false;
    Say("the window is shown");
    Click(game, "re");
    const QString start = DaysText(game);
    Click(game, "bouken_b");
    QPointer<QWidget> g = game;
    Until([g, start] {
      if (!g || DaysText(g) == start || DaysText(g).isEmpty()) return false;
      Say("a turn was played");
      QWindow* w = g->windowHandle();
      Say("maximise requested");
      Toggle(w, Qt::WindowMaximized, true, [g, w] {
        Say("the window is maximised");
        g->installEventFilter(new PaintWatch([g, w] {
          Say("painted maximised");
          // ZABEL_DRIVER_SHOT names a PNG for the window as it was painted maximised.
          if (const QString shot = qEnvironmentVariable("ZABEL_DRIVER_SHOT"); !shot.isEmpty()) g->grab().save(shot);
          Toggle(w, Qt::WindowMaximized, false, [g, w] {
            Say("the window is back to its size");
            Toggle(w, Qt::WindowFullScreen, true, [g, w] {
              Say("the window is full screen");
              g->installEventFilter(new PaintWatch([w] {
                Say("painted full screen");
                Toggle(w, Qt::WindowFullScreen, false, [w] {
                  Say("the window is back from full screen");
                  Say("close requested");
                  w->close();
                });
              }));
              g->update();
            });
          });
        }));
        g->update();
      });
      return true;
    });
    return true;
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Drive)
