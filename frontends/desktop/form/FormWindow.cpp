// The main form as the rules' window: every GameWindow order carried out on the
// controls of the game area, the reveal paced by the form's clock under the gate, the
// sounds through the mixer, the boxes.
#include <QApplication>
#include <QPushButton>
#include <new>

#include "desktop/base/Colour.h"
#include "desktop/boxes/ConfirmBox.h"
#include "desktop/boxes/EntryBox.h"
#include "desktop/boxes/ErrorBox.h"
#include "desktop/form/Gauge.h"
#include "desktop/boxes/MessageBox.h"
#include "desktop/form/NameEdit.h"
#include "desktop/form/PictureImage.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "game/Reveal.h"

namespace zabel::app {

namespace {

// The title animation's destination rectangles, (left, top)-(right, bottom) with
// right and bottom exclusive.
const QRect kTitleRects[3] = {
    QRect(QPoint(0, 0), QPoint(273 - 1, 200 - 1)),
    QRect(QPoint(-5, 0), QPoint(278 - 1, 200 - 1)),
    QRect(QPoint(0, -5), QPoint(273 - 1, 210 - 1)),
};
const QRect kTitleSource(QPoint(0, 0), QPoint(318 - 1, 253 - 1));

}  // namespace

void TForm1::ShowText(const std::string& text) {
  TextLabel* moji = Label(Ctl::moji_l);
  RevealText(
      text,
      [moji](const std::string& shown) {
        moji->SetCaption(shown);
        moji->repaint();
      },
      *clock_, [this] { return session_.Hurry(); }, RevealStepMs(settings_.messageSpeed()));
}

void TForm1::PlayWave(const std::string& file) {
  if (!settings_.sound()) return;  // nothing is opened: the sound opened last stays the one to free
  // Sound never stops the game. The mixer reports every failure of the device or of
  // a file by returning no handle; what it can still throw is a failed allocation (a
  // huge wave file), and that, too, only means this sound is not heard.
  try {
    const WaveMix::Handle h = mix_.OpenWave((gameDir_ / "dat" / file).string());
    if (h != WaveMix::kNoHandle) {
      wave = h;
      mix_.Play(h);
    }
  } catch (const std::bad_alloc&) {
  }
}

void TForm1::LoadPicture(const std::string& file) {
  Image(Ctl::cg)->Load(gameDir_ / "cg" / file);
}

void TForm1::LoadTitlePicture(const std::string& file) { Image(Ctl::bak)->Load(gameDir_ / "cg" / file); }

void TForm1::SetPictureStretch(bool on) { Image(Ctl::cg)->SetStretch(on); }

void TForm1::PaintTitleFrame(int r) {
  if (r < 0 || r > 2) r = 0;
  PictureImage* cg = Image(Ctl::cg);
  cg->CopyScaled(Image(Ctl::bak)->Picture(), kTitleSource, kTitleRects[r]);
  cg->ShowFrame();
}

void TForm1::PaintBlackFrame() {
  // With reduced flashing on, the session passes a title frame on instead.
  PictureImage* cg = Image(Ctl::cg);
  cg->FillBlack();
  cg->ShowFrame();
}

void TForm1::SetMessageColour(uint32_t colour) {
  Label(Ctl::moji_l)->SetFontColour(ToQColor(colour));
}

void TForm1::SetCaption(Ctl c, const std::string& text) {
  if (TextLabel* l = Label(c)) l->SetCaption(text);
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
  if (w && w->testAttribute(Qt::WA_ForceDisabled) == enabled) w->setEnabled(enabled);
  if (c == Ctl::re && enabled && focusToRestart_) {
    focusToRestart_ = false;
    FocusWithRing(w);
  }
}

void TForm1::SetVisible(Ctl c, bool visible) {
  QWidget* w = Control(c);
  // The focus leaving the new-record box would pass on to the next control in the
  // chain, the hidden reset: it goes to ＲｅＳＴＡＲＴ instead, as soon as that takes it.
  const bool boxHadFocus = c == Ctl::entry_box && !visible && w->isAncestorOf(QApplication::focusWidget());
  if (w && !w->isHidden() != visible) w->setVisible(visible);
  if (c == Ctl::tokkun_b) CoverShop(visible);
  if (c == Ctl::entry_box && visible) Edit()->Offer();
  if (boxHadFocus) {
    if (Control(Ctl::re)->isEnabled())
      FocusWithRing(Control(Ctl::re));
    else
      focusToRestart_ = true;  // OK !!! enables it just after
  }
}

void TForm1::PlaceEntryBox() { Control(Ctl::entry_box)->move(0, 0); }

void TForm1::SetTimerEnabled(Timer t, bool enabled) {
  QTimer* timer = TimerOf(t);
  if (timer->isActive() == enabled) return;
  if (enabled)
    timer->start();
  else
    timer->stop();
  // While the refresh runs, the score label's text changes on nearly every tick (its
  // random term): painting it 100 times a second costs several per cent of a core and
  // shows nothing a player could see, so it is painted at most 10 times a second, on
  // the refresh's own ticks. Once the refresh stops, the last score is painted at once.
  if (t == Timer::Timer2) Label(Ctl::score_l)->SetPaintInterval(enabled ? kScorePaintIntervalMs : 0);
}

Answer TForm1::AskYesNo(const std::string& question) {
  ConfirmBox box(question, this);
  const Answer a = box.Ask();
  RingAfterBox();
  return a;
}

void TForm1::ShowMessage(const std::string& text) {
  ShowMessageBox(this, text);
  RingAfterBox();
}

void TForm1::ShowError(const std::string& message) {
  ShowErrorBox(this, message);
  RingAfterBox();
}

// The toolkit's styles draw the focus ring only once the focus moved by keyboard (Tab)
// in the window, until the next click: a focus moved by a box closing is shown the
// same way, or the player could not see where Space goes.
void TForm1::FocusWithRing(QWidget* w) {
  setAttribute(Qt::WA_KeyboardFocusChange);
  w->setFocus(Qt::OtherFocusReason);
  w->update();
}

void TForm1::RingAfterBox() {
  setAttribute(Qt::WA_KeyboardFocusChange);
  if (QWidget* f = focusWidget()) f->update();
}

std::string TForm1::EntryText() const { return Edit()->EntryText(); }

}  // namespace zabel::app
