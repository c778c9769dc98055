// The seeds and the replays on the desktop, around the game: the boxes and actions of
// ゲーム → 種を決めて始める… and 今日の冒険, the records window's seed and replay hooks,
// and while a replay plays, the mark at the menu bar's right end with its 「停止」 and
// the game area deaf to the mouse and the keys. Everything a run or a replay is, the
// session knows (Session::StartSeeded, StartPlayback, the kept replays); this only
// asks the player and shows what came of it.
#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QMenuBar;
class QPushButton;
class QWidget;

namespace zabel {
class Session;
struct Replay;
}

namespace zabel::app {

class RecordsWindow;
class SeedBox;
struct RecordsHooks;

class ReplayControls : public QObject {
  Q_OBJECT

 public:
  // `form` is the game window (the boxes' parent), `area` its game area, `bar` its
  // menu bar. `afterHandlers` is the form's look after the outermost handler (the run
  // watch, the log of a new run, the history): called after each call into the session
  // that may have run a handler, as after a click.
  ReplayControls(Session& session, QWidget* form, QWidget* area, QMenuBar* bar, std::function<void()> afterHandlers);
  // The records window's hooks: its seed and replay controls act through these.
  RecordsHooks Hooks();
  // The records window that shows the kept replays and is locked while one plays.
  void SetRecordsWindow(RecordsWindow* w) { records_ = w; }

  // ゲーム → 種を決めて始める…: the seed box (the one already up, brought forward).
  void AskSeed();
  SeedBox* SeedBoxShown() const { return seedBox_; }
  // ゲーム → 今日の冒険: the seed of today's local date.
  void StartDaily();
  // Starts a run from `seed` (its question as ever).
  void StartSeed(uint64_t seed);

  // Plays a replay in the window; over a run in play, once the player said yes to
  // losing it.
  void Play(Replay replay);
  // Plays it now. False, with a box that says why, when it cannot start.
  bool PlayNow(Replay replay);
  // After anything the session ran: the mark and the locks follow the playback.
  void Sync();

  // The mark of a playing replay at the menu bar's right end, and its 「停止」.
  QWidget* PlayingMark() const { return mark_; }
  QPushButton* MarkStopButton() const { return markStop_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One line for the player, in a box that holds nothing up.
  void Tell(const QString& text);
  void RefreshReplays();

  // The form's look after the handlers, then the mark and the locks.
  void After();

  Session& session_;
  std::function<void()> afterHandlers_;
  QWidget* form_;
  QWidget* area_;
  RecordsWindow* records_ = nullptr;
  SeedBox* seedBox_ = nullptr;
  QWidget* mark_;
  QPushButton* markStop_;
  bool playing_ = false;
};

}  // namespace zabel::app
