#include "desktop/form/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#include "desktop/form/Accessible.h"
#include "desktop/base/Application.h"
#include "desktop/boxes/CloseBoxOnly.h"
#include "desktop/form/EventLoopClock.h"
#include "desktop/form/FormKeys.h"
#include "desktop/extras/GameMenu.h"
#include "desktop/form/Gauge.h"
#include "desktop/extras/HelpWindow.h"
#include "desktop/extras/MessageLog.h"
#include "desktop/boxes/ModalCloseFilter.h"
#include "desktop/form/NameEdit.h"
#include "desktop/form/PictureImage.h"
#include "desktop/extras/RecordsWindow.h"
#include "desktop/extras/SidePlacer.h"
#include "desktop/form/TextLabel.h"
#include "records/CodePage.h"
#include "session/Seeds.h"

namespace zabel::app {

namespace {

uint64_t ClockSeed() {
  const auto a = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const auto b = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return a ^ (b * 0x9E3779B97F4A7C15ull);
}

}  // namespace

QString FormCaption() { return QStringLiteral("ザベルザベルミルト２ !!　ver1.0"); }

TForm1::TForm1(std::filesystem::path gameDir, Clock* clock, std::optional<uint64_t> seed,
               QWidget* parent)
    : TForm1(GameFolders::Beside(gameDir), clock, seed, parent) {}

TForm1::TForm1(GameFolders folders, Clock* clock, std::optional<uint64_t> seed, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      folders_(std::move(folders)),
      gameDir_(folders_.data),
      ownClock_(clock ? nullptr : new EventLoopClock),
      clock_(clock ? clock : ownClock_.get()),
      session_(folders_, *this, random_, clockRandom_,
               Session::Hooks{
                   [this] {
                     QMetaObject::invokeMethod(
                         this,
                         [this] {
                           session_.Drain();
                           AfterHandlers();
                         },
                         Qt::QueuedConnection);
                   },
                   [this] { return TryClose(); },
                   [this] { close(); },
                   [] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString(); },
                   [this] { return ClockSeedOf(seedBase_++); },
               }) {
  if (!TakeFolder()) return;  // setVisible says so; nothing is read or written
  InstallAccessibility();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(FormCaption());
  setFont(UiFont(kPGothic, 12));
  settings_ = LoadSettings(folders_.SettingsFile());
  session_.SetReducedFlashing(settings_.reducedFlashing());
  // The menu bar above the game area; the window is exactly as big as both.
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("menu_bar"));
  menuBar_->setFont(QApplication::font(menuBar_));  // the desktop's menu font, not the game's
  area_ = new QWidget(this);
  area_->setObjectName(QStringLiteral("game_area"));
  area_->setFixedSize(kGameAreaWidth, kGameAreaHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  if (OnWayland()) {
    // The toolkit's own title bar under Wayland has a maximise button whatever the
    // window allows, and a window the compositor maximises (or makes full screen) must
    // take the size it is given, or the compositor ends the connection and the game
    // with it. So there the window may grow, its game area the same in its middle.
    layout->addWidget(area_, 0, Qt::AlignCenter);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
  } else {
    layout->addWidget(area_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
  }
  controls_ = BuildControls(area_);
  BuildMenu();
  layout->activate();
  Button(Ctl::re)->setFocus();
  Place();
  // A close request while a box of the game is open is not lost: the gate runs it
  // once the box is answered.
  modalClose_ = std::make_unique<ModalCloseFilter>(this, [this] {
    if (session_.RequestClose()) close();
  });

  // Every click goes to the session, which runs its handler through the gate; one that
  // had to wait runs only if its control still takes it.
  for (const ControlRow& r : FormControls()) {
    if (!ClickHandler(r.ctl)) continue;
    const Ctl c = r.ctl;
    connect(Button(c), &QPushButton::clicked, this, [this, c] {
      session_.Click(c);
      AfterHandlers();
    });
  }

  timer2_.setInterval(TimerIntervalMs(Timer::Timer2));
  timer3_.setInterval(TimerIntervalMs(Timer::Timer3));
  connect(&timer2_, &QTimer::timeout, this, [this] {
    session_.Tick(Timer::Timer2);
    Label(Ctl::score_l)->FlushPaint();
    AfterHandlers();
  });
  connect(&timer3_, &QTimer::timeout, this, [this] { session_.Tick(Timer::Timer3); });
  for (Timer t : {Timer::Timer2, Timer::Timer3})
    if (TimerStartsOn(t)) TimerOf(t)->start();

  // The rules' start, step 1: the clock's generator from the clock (each run's own is
  // seeded at its restart); the rest is the rules'.
  // Then the history of runs.
  seedBase_ = seed ? *seed : ClockSeed();
  clockRandom_.Seed(seedBase_);
  session_.Start();
  if (auto e = session_.TakeHistoryError()) ShowHistoryProblem(this, *e);
  SayFolderProblems();
}

TForm1::~TForm1() {
  // Before the settings it writes into go: the menu's windows close as the form's
  // children are deleted, after its members.
  delete sidePlacer_;
  sidePlacer_ = nullptr;
  delete log_;  // it watches the session's log: gone before the session is
  log_ = nullptr;
  timer2_.stop();
  timer3_.stop();
  // The wave goes with the window. Releasing it first waits for the sound thread's
  // start, whose join alone can throw (std::system_error); a destructor must not, and
  // the mixer releases whatever it still holds as it goes anyway.
  try {
    mix_.FreeWave(wave);
  } catch (const std::system_error&) {
  }
}

// --- placement ---

void TForm1::Place() {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  placedFrame_ = frameGeometry().size();
  placedAt_ = CentredFramePosition(s->availableGeometry(), placedFrame_);
  placedPixels_.reset();
  // The place the window had when it was last closed, as long as it is on a screen:
  // in the screen's pixels, its centre where it was, whatever the zoom then and now.
  if (settings_.windowPos) {
    if (QScreen* saved = ScreenAtScreenPixel(*settings_.windowPos + QPoint(8, 8))) {
      const QPoint origin = saved->geometry().topLeft();
      const double ratio = saved->devicePixelRatio();
      const QSize frame = ToScreenPixels(placedFrame_, ratio);
      QPoint at = *settings_.windowPos;
      if (settings_.windowSize) at = CentreKept(at, *settings_.windowSize, frame);
      at = KeptOnScreen(ToScreenPixels(saved->availableGeometry(), origin, ratio), frame, at);
      placedPixels_ = at;
      placedAt_ = FromScreenPixels(at, origin, ratio);
    }
  }
  // A window's position is that of its frame. At a zoom, once the window is shown,
  // the window system places the frame itself: a frame of an odd number of pixels
  // does not divide into the toolkit's pixels, and a move of the inner window would
  // put the frame a pixel off the place asked for, and keep it there at the next
  // start. (At ×1 the two are the same.)
  if (QWindow* w = windowHandle(); w && isVisible() && devicePixelRatioF() != 1.0)
    w->setFramePosition(placedAt_);
  else
    move(placedAt_);
}

void TForm1::RememberPlace() {
  QScreen* s = screen();
  if (!s) return;
  const double ratio = s->devicePixelRatio();
  // Where Place() put it, to the screen's pixel, while the player did not move it: at a
  // zoom the toolkit's pixels are coarser than the screen's, and the place read back
  // from the window would creep by a pixel at each start.
  settings_.windowPos =
      placedPixels_ && pos() == placedAt_ ? *placedPixels_ : ToScreenPixels(pos(), s->geometry().topLeft(), ratio);
  settings_.windowSize = ToScreenPixels(frameGeometry().size(), ratio);
}

bool TForm1::event(QEvent* e) {
  const bool handled = QWidget::event(e);
  // The frame a window manager adds is known only once the window is shown: place it
  // again when it turns out other than assumed, unless the window was moved since.
  if (e->type() == QEvent::Show) {
    // After the toolkit's own hints, which it writes as it maps the window.
    QMetaObject::invokeMethod(this, [this] { KeepOnlyTheCloseBox(this); }, Qt::QueuedConnection);
  }
  switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
      if (isVisible() && frameGeometry().size() != placedFrame_ && pos() == placedAt_) Place();
      break;
    default:
      break;
  }
  return handled;
}

// --- the shop under the training button ---

void TForm1::CoverShop(bool covered) {
  QPushButton* shop = Button(Ctl::shop_b);
  // Out of the focus chain: Tab passes it by and Space cannot buy what nobody sees.
  shop->setFocusPolicy(covered ? Qt::NoFocus : Qt::StrongFocus);
  if (covered && shop->hasFocus()) Button(Ctl::tokkun_b)->setFocus();
}

// --- around the game ---

void TForm1::BuildMenu() {
  log_ = new MessageLogModel(session_.Log(), gameDir_ / "cg", this);
  logWindow_ = new MessageLogWindow(log_, this);
  helpWindow_ = new HelpWindow(folders_, this);
  recordsWindow_ = new RecordsWindow(this);
  recordsWindow_->SetFolder(folders_.Shown(), folders_.besideGame);
  sidePlacer_ = new SidePlacer(this, &settings_.sidePlaces, [this] { SaveSettingsNow(/*quietly=*/true); }, this);
  sidePlacer_->Add(logWindow_, "log");
  sidePlacer_->Add(recordsWindow_, "records");
  sidePlacer_->Add(helpWindow_, "help");
  GameMenuHooks h;
  h.showRecords = [this] { ShowRecordsWindow(); };
  h.openFolder = [this] { OpenGameFolder(folders_.Shown(), this); };
  h.quit = [this] { close(); };  // the close of the close box: the rules' close, its box, the saved place
  h.showLog = [this] { ShowBeside(logWindow_); };
  h.showHelp = [this] { ShowBeside(helpWindow_); };
  h.showAbout = [this] { ShowAbout(this); };
  // Every setting is kept at once; the zoom applies at the next start, the others from
  // the next time the form reads them.
  h.setSwitch = [this](const SettingRow& row, bool on) {
    settings_.rows.Set(row, on ? 1 : 0);
    session_.SetReducedFlashing(settings_.reducedFlashing());
    SaveSettingsNow();
  };
  h.setChoice = [this](const SettingRow& row, int value) {
    settings_.rows.Set(row, value);
    SaveSettingsNow();
  };
  h.zoomFits = [this](int n) { return ZoomFits(n); };
  h.reachable = [this](Ctl c) { return session_.Reachable(c); };
  menu_ = new GameMenu(menuBar_, [this](Ctl c) { return Button(c); }, settings_, h, this);

  // Enter on a button, and anywhere in the new-record box.
  auto* keys = new FormKeys(Control(Ctl::entry_box), Button(Ctl::Button2),
                            [this] { return session_.Reachable(Ctl::Button2); }, this);
  for (QWidget* w : controls_)
    if (qobject_cast<QPushButton*>(w) || w == Edit()) keys->Watch(w);

  // The hidden reset lies below the window's edge, where its own focus ring cannot be
  // seen: while it has the focus, the right end of the menu bar says so, in a ring of
  // its own. Laid over the bar, not into it: the bar keeps its height.
  resetMark_ = new QLabel(QStringLiteral("記録を消すボタン（Space で消去）"), menuBar_);
  resetMark_->setObjectName(QStringLiteral("reset_focus_mark"));
  resetMark_->setFont(QApplication::font(menuBar_));
  resetMark_->setStyleSheet(QStringLiteral("QLabel { border: 2px solid palette(highlight); padding: 0 3px; }"));
  resetMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
  resetMark_->hide();
  connect(qApp, &QApplication::focusChanged, resetMark_, [this](QWidget*, QWidget* now) {
    const bool onReset = now && now == Control(Ctl::BitBtn1);
    if (onReset) {
      const QSize hint = resetMark_->sizeHint();
      const int h = std::min(hint.height(), menuBar_->height());
      resetMark_->setGeometry(menuBar_->width() - hint.width() - 2, (menuBar_->height() - h) / 2, hint.width(), h);
    }
    resetMark_->setVisible(onReset);
  });

  // The windows of the menu take the game's keys too, and Escape closes them.
  QList<QAction*> gameKeys;
  for (const MenuRow& r : MenuRows())
    if (QAction* a = menu_->Action(r.item)) gameKeys.append(a);
  for (QWidget* w : {static_cast<QWidget*>(logWindow_), static_cast<QWidget*>(helpWindow_),
                     static_cast<QWidget*>(recordsWindow_)}) {
    w->addActions(gameKeys);
    auto* escape = new QAction(w);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, w, &QWidget::close);
    w->addAction(escape);
  }
}

void TForm1::ShowBeside(QWidget* w) { sidePlacer_->Show(w); }

bool TForm1::ZoomFits(int n) const {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return true;
  bool ok = false;
  double now = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  if (!ok || now <= 0) now = 1;
  return ZoomFitsScreen(size(), frameGeometry().size() - size(), s->availableGeometry().size(), n, now);
}

void TForm1::NoteStartZoom(const StartZoom& zoom) {
  if (menu_) menu_->NoteStartZoom(zoom.saved, zoom.used);
}

void TForm1::ShowRecordsWindow() {
  recordsWindow_->ShowRecords(session_.Records());
  ShowBeside(recordsWindow_);
}

void TForm1::SaveSettingsNow(bool quietly) {
  std::string error;
  if (SaveSettings(folders_.SettingsFile(), settings_, &error) || quietly || settingsProblemShown_) return;
  settingsProblemShown_ = true;  // once a session: the game goes on with the settings chosen
  ShowHistoryProblem(this, sj("設定 settings.ini を保存できませんでした: ") + error +
                               sj("。選んだ設定はこのゲームを終了するまで使われます"));
}

void TForm1::AfterHandlers() {
  if (const std::optional<Session::After> after = session_.AfterHandlers()) Report(*after);
}

void TForm1::Report(const Session::After& after) {
  if (auto e = session_.TakeHistoryError()) ShowHistoryProblem(this, *e);
  if (after.wroteHistory && recordsWindow_->isVisible())
    recordsWindow_->ShowRecords(session_.Records());  // an open records window follows
}

// --- controls by name ---

TextLabel* TForm1::Label(Ctl c) const { return qobject_cast<TextLabel*>(Control(c)); }
Gauge* TForm1::GaugeOf(Ctl c) const { return qobject_cast<Gauge*>(Control(c)); }
PictureImage* TForm1::Image(Ctl c) const { return qobject_cast<PictureImage*>(Control(c)); }
QPushButton* TForm1::Button(Ctl c) const { return qobject_cast<QPushButton*>(Control(c)); }
NameEdit* TForm1::Edit() const { return qobject_cast<NameEdit*>(Control(Ctl::entry_l)); }

}  // namespace zabel::app
