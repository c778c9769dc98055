/*
 * Builds the game window and stands between Qt's events and the rules in game_. A click or timer
 * tick goes through Run, which calls the Game method inside Guarded; the rules answer through the
 * setters here, which find their widget with Control. Two counters decide what may run:
 * revealDepth_ is above zero inside ShowText, handlerDepth_ while a handler runs. Clicks during a
 * reveal go to pending_ and a postponed close sets closePending_; ScheduleDrain and DrainPending
 * work both off once the counters are back at zero. The widgets must exist and the generator must
 * be seeded before FormCreate runs.
 */
#include "app/Unit1.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <chrono>

#include "app/Accessible.h"
#include "app/Application.h"
#include "app/Colour.h"
#include "app/ConfirmBox.h"
#include "app/EntryBox.h"
#include "app/ErrorBox.h"
#include "app/EventLoopClock.h"
#include "app/Gauge.h"
#include "app/MessageBox.h"
#include "app/NameEdit.h"
#include "app/PictureImage.h"
#include "app/TextLabel.h"
#include "game/Reveal.h"
#include "records/CodePage.h"
#include "records/FileError.h"

namespace zabel::app {

namespace {

constexpr int kScorePaintIntervalMs = 100;

// The fixed inner size of the window. Controls placed beyond it, such as bak_ at x 464 and
// BitBtn1_ at y 364, exist but fall outside the visible area.
constexpr int kClientWidth = 454;
constexpr int kClientHeight = 349;

// The title animation's destination rectangles, (left, top)-(right, bottom) with
// right and bottom exclusive.
const QRect kTitleRects[3] = {
    QRect(QPoint(0, 0), QPoint(273 - 1, 200 - 1)),
    QRect(QPoint(-5, 0), QPoint(278 - 1, 200 - 1)),
    QRect(QPoint(0, -5), QPoint(273 - 1, 210 - 1)),
};
// A QRect made from two points includes both corners, hence the - 1: this one is 318 wide and 253
// high.
const QRect kTitleSource(QPoint(0, 0), QPoint(318 - 1, 253 - 1));

// Mixes wall time with the steady clock. The multiplication wraps in unsigned 64-bit arithmetic
// and carries the steady clock's low bits into the high ones before the two are combined.
uint64_t ClockSeed() {
  const auto a = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const auto b = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return a ^ (b * 0x9E3779B97F4A7C15ull);
}

// A 24 x 24 button picture from the resources; its bottom-left colour is see-through,
// the way bitmap buttons have always treated their glyphs.
QIcon ButtonPicture(const char* name) {
  const QString path = QStringLiteral(":/icons/%1.bmp").arg(QLatin1String(name));
  // A missing or unreadable picture gives an empty icon, and the button then shows its text alone.
  // The null check below must also come before the corner pixel is read.
  if (!QFile::exists(path)) return QIcon();
  QImage img(path);
  if (img.isNull()) return QIcon();
  QPixmap pm = QPixmap::fromImage(img);
  pm.setMask(QBitmap::fromImage(img.createMaskFromColor(img.pixel(0, img.height() - 1), Qt::MaskInColor)));
  return QIcon(pm);
}

QString Qs(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QString FormCaption() { return QStringLiteral("ザベルザベルミルト２ !!　ver1.0"); }

// The spaces are appended as code page bytes, two each, so the loop adds 150 bytes. TextLabel
// treats them as two-byte characters with a width, not as blanks, so they fill lines and push the
// title down.
std::string IntroText() {
  std::string text = sj("ﾌｶｸ、ﾌｶｸ、ｺﾉﾎｺﾗﾉ、日ﾉ光果ﾃﾙﾊﾞｼｮﾍ");
  for (int i = 0; i < 75; ++i) text += "\x81\x40";  // the ideographic space
  text += "    ";
  text += sj("ザベルザベルミルト２");
  return text;
}

std::string TeaserText() {
  // The gauges cover the right half of lines 3 and 4: the dots go there.
  return sj("Braver\r\r・・・・・・・・・・・\r・・・・・・・・・・・\r\rﾄﾞｺﾏﾃﾞﾂﾂﾞｸﾉﾀﾞﾛｳ ?\r\r"
            "Explorer !!!!!!!!!! Yet,body not broken\r\r・・・・・・・・・・・");
}

TForm1::TForm1(std::filesystem::path gameDir, Clock* clock, std::optional<uint64_t> seed,
               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      gameDir_(std::move(gameDir)),
      ownClock_(clock ? nullptr : new EventLoopClock),
      clock_(clock ? clock : ownClock_.get()),
      game_(state_, *this, random_, gameDir_) {
  // The initialisers before this follow the member order in the class: state_, random_ and
  // gameDir_ exist before game_ receives them, and ownClock_ before clock_ points into it. A clock
  // passed in is not owned and has to outlive the form.
  InstallAccessibility();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(FormCaption());
  setFixedSize(kClientWidth, kClientHeight);
  setFont(UiFont(kPGothic, 12));
  BuildControls();
  // Centres by the client size, without the frame. With a free area of 1920 x 1080 at the origin
  // the centre is (959, 539), less (227, 174), so the window goes to (732, 365).
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    move(a.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
  }

  // Only the interval is set here: timer2_ stays stopped until SetTimerEnabled starts it, while
  // timer3_ is started below.
  timer2_.setInterval(10);
  timer3_.setInterval(5);
  // FlushPaint stands outside Tick, so a score caption held back by the paint interval can still
  // appear when the tick itself is skipped.
  connect(&timer2_, &QTimer::timeout, this, [this] {
    Tick([this] { game_.Timer2Timer(); });
    score_l_->FlushPaint();
  });
  connect(&timer3_, &QTimer::timeout, this, [this] { Tick([this] { game_.Timer3Timer(); }); });
  timer3_.start();

  // FormCreate, step 1: the generator from the clock; the rest is the rules'.
  random_.Seed(seed ? *seed : ClockSeed());
  // Passing through Run, as a click does, lets an error in FormCreate reach the error box instead
  // of leaving the constructor.
  Run(nullptr, [this] { game_.FormCreate(); });
}

TForm1::~TForm1() {
  // The timers stop first so that no further tick enters the rules. Exceptions from freeing the
  // sound are swallowed, since one leaving a destructor would end the program.
  timer2_.stop();
  timer3_.stop();
  try {
    mix_.FreeWave(wave);
  } catch (...) {
  }
}

// Creation order matters: among siblings, a later widget lies over an earlier one, which is how
// stage_l_ and time_l_ come to be drawn over the picture cg_.
void TForm1::BuildControls() {
  auto label = [](QWidget* parent, const QRect& g, const QFont& f, QColor colour, QColor back,
                      const char* name) {
    auto* l = new TextLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(g);
    l->setFont(f);
    l->SetFontColour(colour);
    l->SetBackground(back);
    return l;
  };
  auto gauge = [this](const QRect& g, uint32_t bar, uint32_t back, int32_t max, const char* name,
                      const char* spoken) {
    auto* w = new Gauge(this);
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(Qs(spoken));
    w->setGeometry(g);
    w->SetColours(ToQColor(bar), ToQColor(back));
    w->SetMax(max);
    // The starting bar is 30 of whatever maximum was given: 30 per cent for hp_l_ and mp_l_, about
    // 0.3 per cent for score_ll_ with its 9999.
    w->SetProgress(30);
    return w;
  };
  const QColor fuchsia = ToQColor(0xFF00FF);
  // An invalid colour makes TextLabel skip its background fill and drop the opaque attribute, so
  // what lies underneath shows through.
  const QColor none;  // transparent

  // Labels, images and gauges, each over the ones before it.
  moji_l_ = label(this, QRect(0, 204, 273, 101), UiFont(kPMincho, 16), Qt::white, Qt::black, "moji_l");
  moji_l_->SetWordWrap(true);
  moji_l_->SetCaption(IntroText());
  state_l_ = label(this, QRect(276, 0, 177, 201), UiFont(kGothic, 16, true), ToQColor(0x00FF00),
                   ToQColor(0xA00000), "state_l");
  state_l_->SetWordWrap(true);
  state_l_->SetCaption(TeaserText());
  cg_ = new PictureImage(this);
  cg_->setObjectName(QStringLiteral("cg"));
  cg_->setAccessibleName(QStringLiteral("cg"));
  cg_->setGeometry(0, 0, 273, 200);
  stage_l_ = label(this, QRect(0, 184, 273, 17), UiFont(kPGothic, 13, true), fuchsia, none, "stage_l");
  stage_l_->SetRightAligned(true);
  score_l_ = label(this, QRect(0, 308, 273, 16), UiFont(kPGothic, 16, true), ToQColor(0xFF0000),
                   ToQColor(0xDAB4B4), "score_l");
  score_l_->SetCaption("It's too Far,Don't remenber yours....");
  hi_l_ = label(this, QRect(0, 336, 453, 12), UiFont(kPGothic, 12, true), ToQColor(0x800000),
                ToQColor(0xC08080), "hi_l");
  hi_l_->SetCaption("whrer is here ? Why am I here ? GO! GO! still destroy my body !!!!!!!!!!!!!!!");
  score_ll_ = gauge(QRect(0, 324, 273, 9), 0xFF0000, 0xF2A400, 9999, "score_ll", "SCORE");
  time_l_ = label(this, QRect(0, 172, 273, 17), UiFont(kPGothic, 13, true), fuchsia, none, "time_l");
  time_l_->SetRightAligned(true);
  hp_l_ = gauge(QRect(368, 34, 85, 11), 0x8000FF, 0xFF8080, 100, "hp_l", "HP");
  mp_l_ = gauge(QRect(368, 50, 85, 11), 0xFF0080, 0xFF8080, 100, "mp_l", "MP");
  // Never shown by this function: it holds the title picture that PaintTitleFrame copies into cg_
  // in scaled form.
  bak_ = new PictureImage(this);
  bak_->setObjectName(QStringLiteral("bak"));
  bak_->setGeometry(464, 68, 25, 25);
  bak_->hide();

  // Buttons, the group box and the edit lie above all of them.
  auto button = [](QWidget* parent, const QRect& g, const char* text, const char* name) {
    auto* b = new QPushButton(Qs(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(g);
    b->setAutoDefault(false);
    return b;
  };
  auto actionButton = [&](const QRect& g, const char* text, const char* name, const char* tip,
                          const char* picture) {
    QPushButton* b = button(this, g, text, name);
    b->setFont(UiFont(kPGothic, 13, true));
    b->setToolTip(Qs(tip));
    b->setIcon(ButtonPicture(picture));
    b->setIconSize(QSize(24, 24));
    // Action buttons begin disabled and wait for a SetEnabled call.
    b->setEnabled(false);
    return b;
  };
  bouken_b_ = actionButton(QRect(276, 204, 177, 33), "冒険！！！", "bouken_b",
                           "このボタン１つで世界の謎を全て解き明かせ!!", "bouken");
  re_ = button(this, QRect(276, 308, 177, 25), "ＲｅＳＴＡＲＴ !!!", "re");
  re_->setFont(UiFont(kPGothic, 13, true, true));
  magic_b_ = actionButton(QRect(276, 240, 177, 33), "魔法で回復！！！", "magic_b",
                          "MPを２消費してHPを１回復する。", "magic");

  entry_box_ = new EntryBox(this);
  entry_box_->setObjectName(QStringLiteral("entry_box"));
  entry_box_->setTitle(QStringLiteral("NEW RECORD !!!!!"));
  entry_box_->setGeometry(0, 0, 273, 201);
  entry_box_->setFont(UiFont(kPGothic, 13, true, true));
  entry_box_->SetCaptionColour(ToQColor(0x00FFFF));
  const QFont big = UiFont(kPGothic, 19, true, true);
  const QFont small = UiFont(kPGothic, 11, true, true);
  // The labels, the edit and the two buttons from here on are children of entry_box_, so their
  // coordinates count from its corner and hiding the box hides them all.
  Label10_ = label(entry_box_, QRect(20, 32, 161, 19), big, fuchsia, none, "Label10");
  Label10_->SetCaption(sj("新記録達成！！！"));
  Label12_ = label(entry_box_, QRect(20, 52, 222, 19), big, fuchsia, none, "Label12");
  Label12_->SetCaption(sj("ENTRY YOUR NAME！！"));
  Label1_ = label(entry_box_, QRect(4, 128, 265, 29), small, fuchsia, none, "Label1");
  Label1_->SetWordWrap(true);
  Label1_->SetCaption(sj("PRESENTED BY ザベル工房 ★ TEAM ZABEL"));
  Label13_ = label(entry_box_, QRect(4, 176, 129, 29), small, fuchsia, none, "Label13");
  Label13_->SetWordWrap(true);
  Label13_->SetCaption(sj("インターネットランキングにチャレンジしよう!!"));
  entry_l_ = new NameEdit(entry_box_);
  entry_l_->setObjectName(QStringLiteral("entry_l"));
  entry_l_->setGeometry(48, 92, 177, 27);
  entry_l_->setFont(UiFont(kPMincho, 21, true, true));
  {
    QPalette pal = entry_l_->palette();
    pal.setColor(QPalette::Text, Qt::black);
    entry_l_->setPalette(pal);
  }
  entry_l_->SetEntryText(sj("？？？？"));
  entry_l_->setAccessibleName(QString::fromUtf8("ENTRY YOUR NAME！！"));
  Button3_ = button(entry_box_, QRect(168, 144, 101, 25), "ＴＩＰＳ", "Button3");
  Button2_ = button(entry_box_, QRect(168, 172, 101, 25), "OK !!!", "Button2");
  entry_box_->hide();

  tokkun_b_ = actionButton(QRect(276, 276, 177, 29), "修行(-20G)", "tokkun_b",
                           "修行は1回２０Ｇ必要。１回行えばこのボタンは消える。", "tokkun");
  tokkun_b_->hide();
  shop_b_ = actionButton(QRect(276, 276, 177, 29), "★ショッピング", "shop_b",
                         "買い物をするとお金は0になる。高い所持金の状態で買うほど、いい品物が入手可能だ。",
                         "shop");
  // Both buttons have the same rectangle, and shop_b_ was created later, so without this call it
  // would cover the training button whenever both are visible.
  shop_b_->stackUnder(tokkun_b_);  // the training button lies over the shop button
  // Placed below the 349 pixel high client area but not hidden, so to Qt it counts as visible and
  // can still take the focus by Tab.
  BitBtn1_ = button(this, QRect(68, 364, 85, 29), "BitBtn1", "BitBtn1");

  // Tab order: bouken_b, re, magic_b, the box (entry_l, Button2, Button3), tokkun_b,
  // shop_b, BitBtn1.
  QWidget* order[] = {bouken_b_, re_, magic_b_, entry_l_, Button2_, Button3_, tokkun_b_, shop_b_, BitBtn1_};
  // Each call links one pair, so the pairs must be set in list order to form a chain: nine widgets
  // give eight calls.
  for (size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
  re_->setFocus();

  // The handler captures by value because Run may keep it in pending_ long after this click has
  // returned. The button goes along so that DrainPending can check it again.
  auto wire = [this](QPushButton* b, void (Game::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, b, handler] { Run(b, [this, handler] { (game_.*handler)(); }); });
  };
  wire(bouken_b_, &Game::bouken_bClick);
  wire(re_, &Game::reClick);
  wire(magic_b_, &Game::magic_bClick);
  wire(tokkun_b_, &Game::tokkun_bClick);
  wire(shop_b_, &Game::shop_bClick);
  wire(Button2_, &Game::Button2Click);
  wire(Button3_, &Game::Button3Click);
  wire(BitBtn1_, &Game::BitBtn1Click);
}

// --- the handler boundary ---

void TForm1::Guarded(const std::function<void()>& handler) {
  // Nothing thrown by a handler may travel on into Qt's event loop. An unknown exception type ends
  // the handler without a message.
  try {
    handler();
  } catch (const FileError& e) {
    ShowError(e.message());
  } catch (const std::exception& e) {
    std::string text;
    // The message box text is meant to be in the code page; a message that cannot be converted is
    // passed on with its bytes unchanged.
    if (!TryToCp932(e.what(), text)) text = e.what();
    ShowError(text);
  } catch (...) {
  }
}

void TForm1::Run(QAbstractButton* from, const std::function<void()>& handler) {
  // Only a reveal makes a handler wait. An event that arrives while another handler is running
  // without a reveal is carried out at once, nested in it.
  if (revealDepth_ > 0) {
    pending_.push_back({from, handler});
    return;
  }
  // A count and not a flag, because an event loop inside a handler can bring in another one; the
  // inner end must not look like the end of the outer action.
  ++handlerDepth_;
  Guarded(handler);
  --handlerDepth_;
  ScheduleDrain();
}

void TForm1::Tick(const std::function<void()>& handler) {
  // Has to return before Run, which would queue the tick. A reveal of two seconds would otherwise
  // leave some 200 ticks of the 10 ms timer to run in one burst.
  if (revealDepth_ > 0) return;
  Run(nullptr, handler);
}

void TForm1::ScheduleDrain() {
  // At most one drain is under way at a time, and none is posted when there is nothing to work
  // off.
  if (drainScheduled_ || (pending_.empty() && !closePending_)) return;
  if (revealDepth_ > 0 || handlerDepth_ > 0) return;  // the end of the action schedules it
  drainScheduled_ = true;
  // Queued, so that the waiting handlers start from the event loop after the current call has
  // unwound, not in the middle of the code that ended the action.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before draining, so that handlers run by the drain can schedule the next one.
        drainScheduled_ = false;
        DrainPending();
      },
      Qt::QueuedConnection);
}

void TForm1::DrainPending() {
  // The counters are tested again on every round, since this can be reached from an event loop
  // nested in an action; the items then stay queued until that action ends.
  while (!pending_.empty() && revealDepth_ == 0 && handlerDepth_ == 0) {
    // Copied and removed before it runs, because the handler may itself add to the queue.
    Pending p = pending_.front();
    pending_.pop_front();
    // The state of the button now is what counts. If two clicks waited and the first one's handler
    // disabled the button, the second is dropped.
    if (p.from && (!p.from->isEnabled() || !p.from->isVisible())) continue;
    Run(p.from, p.handler);
  }
  // The close comes after all waiting handlers. The flag is reset first, and close() then enters
  // closeEvent again with both counters at zero, which lets FormClose run.
  if (closePending_ && pending_.empty() && revealDepth_ == 0 && handlerDepth_ == 0) {
    closePending_ = false;
    close();
  }
}

void TForm1::closeEvent(QCloseEvent* e) {
  if (revealDepth_ > 0 || handlerDepth_ > 0) {
    closePending_ = true;  // honoured when the action is over
    e->ignore();
    return;
  }
  bool closed = true;
  ++handlerDepth_;
  // closed turns true again only when FormClose returns. If it throws, Guarded reports the error,
  // closed stays false and the window remains open.
  Guarded([&] {
    closed = false;
    game_.FormClose();
    closed = true;
  });
  --handlerDepth_;
  if (closed)
    e->accept();
  else
    e->ignore();
  ScheduleDrain();
}

// --- presentation ---

void TForm1::ShowText(const std::string& text) {
  ++revealDepth_;
  // The destructor lowers the counter even when RevealText throws; a counter left above zero would
  // queue every later click and skip every tick. Inside a handler its ScheduleDrain does nothing
  // yet, and the one at the end of Run takes over.
  struct Leave {
    TForm1* f;
    ~Leave() {
      --f->revealDepth_;
      f->ScheduleDrain();
    }
  } leave{this};
  RevealText(
      state_.moji_pos, text,
      [this](const std::string& shown) {
        moji_l_->SetCaption(shown);
        // Paints at once instead of waiting for the event loop, so each step of the reveal reaches
        // the screen.
        moji_l_->repaint();
      },
      *clock_);
}

void TForm1::PlayWave(const std::string& file) {
  // A sound that fails to open or play is passed over and the game goes on silently. wave changes
  // only after a successful open, so a failed one leaves the earlier handle for the destructor.
  try {
    const WaveMix::Handle h = mix_.OpenWave((gameDir_ / "dat" / file).string());
    if (h != WaveMix::kNoHandle) {
      wave = h;
      mix_.Play(h);
    }
  } catch (...) {
  }
}

void TForm1::LoadPicture(const std::string& file) { cg_->Load(gameDir_ / "cg" / file); }

void TForm1::LoadTitlePicture(const std::string& file) { bak_->Load(gameDir_ / "cg" / file); }

void TForm1::SetPictureStretch(bool on) { cg_->SetStretch(on); }

void TForm1::PaintTitleFrame(int r) {
  // An index outside the three rectangles falls back to the first: both -1 and 3 give frame 0.
  if (r < 0 || r > 2) r = 0;
  cg_->CopyScaled(bak_->Picture(), kTitleSource, kTitleRects[r]);
  cg_->repaint();
}

void TForm1::PaintBlackFrame() {
  cg_->FillBlack();
  cg_->repaint();
}

void TForm1::SetMessageColour(uint32_t colour) { moji_l_->SetFontColour(ToQColor(colour)); }

void TForm1::SetCaption(Ctl c, const std::string& text) {
  // A control of another kind gives a null pointer here and the call has no effect; the gauge
  // setters below work the same way.
  if (TextLabel* l = Label(c)) l->SetCaption(text);
}

// Labels and the name edit hand back their text directly. Button and box titles are Qt strings and
// are converted to the code page, with sj as the second attempt when the strict conversion fails.
std::string TForm1::Caption(Ctl c) const {
  if (TextLabel* l = Label(c)) return l->Caption();
  QString text;
  if (QPushButton* b = Button(c)) text = b->text();
  if (c == Ctl::entry_box) text = entry_box_->title();
  if (c == Ctl::entry_l) return entry_l_->EntryText();
  std::string out;
  if (!TryToCp932(text.toStdString(), out)) out = sj(text.toStdString());
  return out;
}

void TForm1::SetGaugeMax(Ctl c, int32_t max) {
  if (Gauge* g = GaugeOf(c)) g->SetMax(max);
}

void TForm1::SetGaugeProgress(Ctl c, int32_t progress) {
  if (Gauge* g = GaugeOf(c)) g->SetProgress(progress);
}

void TForm1::SetGaugeColours(Ctl c, uint32_t bar, uint32_t back) {
  if (Gauge* g = GaugeOf(c)) g->SetColours(ToQColor(bar), ToQColor(back));
}

void TForm1::SetEnabled(Ctl c, bool enabled) {
  QWidget* w = Control(c);
  // Compares the widget's own setting. isEnabled() would also be false under a disabled parent and
  // so hide what was set here. Equal states are skipped: with the attribute off and enabled true,
  // nothing is done.
  if (w && w->testAttribute(Qt::WA_ForceDisabled) == enabled) w->setEnabled(enabled);
}

void TForm1::SetVisible(Ctl c, bool visible) {
  QWidget* w = Control(c);
  // isHidden() tells what was asked for. isVisible() is false for every child until the form is
  // shown, so during FormCreate a request to hide would be taken as already done.
  if (w && !w->isHidden() != visible) w->setVisible(visible);
}

void TForm1::PlaceEntryBox() { entry_box_->move(0, 0); }

void TForm1::SetTimerEnabled(Timer t, bool enabled) {
  QTimer* timer = TimerOf(t);
  // Starting a running QTimer begins its interval anew, so repeated enabling could keep postponing
  // the tick.
  if (timer->isActive() == enabled) return;
  if (enabled)
    timer->start();
  else
    timer->stop();
  // While the refresh runs, the score label's text changes on nearly every tick (its
  // random term): painting it 100 times a second costs several per cent of a core and
  // shows nothing a player could see, so it is painted at most 10 times a second, on
  // the refresh's own ticks. Once the refresh stops, the last score is painted at once.
  if (t == Timer::Timer2) score_l_->SetPaintInterval(enabled ? kScorePaintIntervalMs : 0);
}

bool TForm1::TimerEnabled(Timer t) const {
  return t == Timer::Timer2 ? timer2_.isActive() : timer3_.isActive();
}

Answer TForm1::AskYesNo(const std::string& question) {
  ConfirmBox box(question, this);
  return box.Ask();
}

void TForm1::ShowMessage(const std::string& text) { ShowMessageBox(this, text); }

void TForm1::ShowError(const std::string& message) { ShowErrorBox(this, message); }

std::string TForm1::EntryText() const { return entry_l_->EntryText(); }

// --- controls by name ---

QWidget* TForm1::Control(Ctl c) const {
  // Without a default branch, compilers can warn when a new Ctl value has no case. A value outside
  // the list gives a null pointer, which the setters accept.
  switch (c) {
    case Ctl::moji_l: return moji_l_;
    case Ctl::state_l: return state_l_;
    case Ctl::cg: return cg_;
    case Ctl::stage_l: return stage_l_;
    case Ctl::score_l: return score_l_;
    case Ctl::hi_l: return hi_l_;
    case Ctl::score_ll: return score_ll_;
    case Ctl::time_l: return time_l_;
    case Ctl::hp_l: return hp_l_;
    case Ctl::mp_l: return mp_l_;
    case Ctl::bak: return bak_;
    case Ctl::bouken_b: return bouken_b_;
    case Ctl::re: return re_;
    case Ctl::magic_b: return magic_b_;
    case Ctl::entry_box: return entry_box_;
    case Ctl::tokkun_b: return tokkun_b_;
    case Ctl::shop_b: return shop_b_;
    case Ctl::BitBtn1: return BitBtn1_;
    case Ctl::Label10: return Label10_;
    case Ctl::Label12: return Label12_;
    case Ctl::entry_l: return entry_l_;
    case Ctl::Label1: return Label1_;
    case Ctl::Button3: return Button3_;
    case Ctl::Button2: return Button2_;
    case Ctl::Label13: return Label13_;
  }
  return nullptr;
}

// qobject_cast yields null both for a null widget and for one of another class, so callers need
// just one test: Label(Ctl::hp_l) is null because that control is a gauge.
TextLabel* TForm1::Label(Ctl c) const { return qobject_cast<TextLabel*>(Control(c)); }
Gauge* TForm1::GaugeOf(Ctl c) const { return qobject_cast<Gauge*>(Control(c)); }
PictureImage* TForm1::Image(Ctl c) const { return qobject_cast<PictureImage*>(Control(c)); }
QPushButton* TForm1::Button(Ctl c) const { return qobject_cast<QPushButton*>(Control(c)); }

}  // namespace zabel::app
