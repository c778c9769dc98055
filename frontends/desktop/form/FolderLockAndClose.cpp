// The form on its folder and its way out: the folder's lock (one game per folder) and
// the answer to a second start, the problems with the player's folders said once at
// the start, and the close, whose rules the session runs (Session::Close) while the
// form shows the box that offers to try again.
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <system_error>
#include <vector>

#include "desktop/base/Application.h"
#include "desktop/boxes/CloseBox.h"
#include "desktop/boxes/MessageBox.h"
#include "desktop/extras/RecordsWindow.h"
#include "desktop/extras/SidePlacer.h"
#include "desktop/form/EventLoopClock.h"
#include "desktop/form/RunningGame.h"
#include "desktop/form/Unit1.h"
#include "records/CodePage.h"

namespace zabel::app {

namespace {

// A path as the boxes show it, in the code page.
std::string PathText(const std::filesystem::path& p) {
  const std::u8string u8 = p.u8string();
  const std::string utf8(u8.begin(), u8.end());
  std::string cp932;
  return TryToCp932(utf8, cp932) ? cp932 : sj(utf8);
}

// No folder could take the player's files: which were tried, once at the start.
std::string NowhereToKeepText(const std::vector<std::filesystem::path>& tried) {
  std::string text = sj("記録を保存できるフォルダがありません。試したフォルダ:");
  for (const auto& p : tried) text += "\r" + PathText(p);
  return text + sj("\rこのまま遊べますが、記録と設定は保存されません");
}

// The folder lock could not be taken, for another reason than another game holding it.
std::string LockProblemText(const std::filesystem::path& folder, int error) {
  const std::string why = error > 0 ? std::generic_category().message(error) : std::string("?");
  return sj("記録のフォルダ ") + PathText(folder) + sj(" をロックできませんでした (") + sj(why) +
         sj(")。\r同じ記録でゲームを二つ同時に起動すると記録が失われます");
}

}  // namespace

// --- one game per folder ---

bool TForm1::TakeFolder() {
  // One game per folder: a second one would write over the first one's records.
  // The folder shown as the records' (the game folder, or the player's own).
  lock_ = std::make_unique<FolderLock>(folders_.Shown());
  if (lock_->heldElsewhere()) return false;
  if (lock_->held()) runningGame_ = new RunningGameServer(folders_.Shown(), [this] { BringForward(); }, this);
  return true;
}

void TForm1::SayFolderProblems() {
  // Where the files go, and whether the folder is guarded: said once, and the game goes on.
  if (!folders_.tried.empty()) ShowHistoryProblem(this, NowhereToKeepText(folders_.tried));
  if (!lock_->held()) ShowHistoryProblem(this, LockProblemText(folders_.Shown(), lock_->error()));
}

// A second game on the folder asks the running one for its window and ends; where
// that one cannot be reached, it shows its box in place of the window, and ends.
void TForm1::setVisible(bool visible) {
  if (visible && AnotherGameRuns()) {
    if (askedForward_) return;
    askedForward_ = true;
    AskRunningGameForward(folders_.Shown(), this, [](bool forwarded) {
      if (forwarded) {
        QCoreApplication::exit(0);
        return;
      }
      ShowMessageBox(nullptr, sj("このフォルダのゲームはもう起動しています。\r"
                                 "同じ記録を二つのゲームで同時に使うと記録が失われるので、こちらは終了します。"));
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    });
    return;
  }
  QWidget::setVisible(visible);
}

bool TForm1::AnswersSecondStarts() const { return runningGame_ && runningGame_->listening(); }

void TForm1::BringForward() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

// --- the close ---

void TForm1::closeEvent(QCloseEvent* e) {
  const bool revealing = session_.Revealing();
  if (session_.RequestClose()) {
    // The window's place is kept for the next start; a settings file that cannot be
    // written changes nothing else. A Wayland window does not know its place: the
    // places kept from an X11 session stay.
    if (!OnWayland()) {
      RememberPlace();
      if (sidePlacer_) sidePlacer_->KeepOpenPlaces();
    }
    SaveSettingsNow(/*quietly=*/true);
    e->accept();
    return;
  }
  e->ignore();  // the gate runs it when the action is over
  if (revealing && ownClock_) ownClock_->Interrupt();
}

bool TForm1::TryClose() {
  // The session stores a record whose new-record box is still open (the record was
  // earned) and runs the rules' close; a try that fails leaves the box that offers
  // to try again.
  for (;;) {
    const Session::Closing closing = session_.Close();
    Report(closing.seen);
    if (!closing.error) return true;
    CloseBox box(*closing.error, closing.unsavedRecord, this);
    switch (box.Ask()) {
      case CloseChoice::Retry: continue;
      case CloseChoice::CloseWithoutSaving: return true;
      case CloseChoice::BackToGame: return false;
    }
  }
}

}  // namespace zabel::app
