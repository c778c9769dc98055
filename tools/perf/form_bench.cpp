// Measures the real main form: one status refresh when no rule fires, the same with
// the painting that follows it, a label set to the text it already shows, the pacing
// of a 60-byte reveal on the window's own clock, and the title screen beside a bare
// window with an empty 5 ms timer. Run by hand (not a test):
//   QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy build/tools/perf/form_bench
// Goals: a refresh at most 20 us; a label given its own text paints nothing; the
// reveal within 5 % of 1.02 s; the title screen at most twice the bare window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <ctime>
#include <unistd.h>

#include "desktop/base/Application.h"
#include "desktop/form/EventLoopClock.h"
#include "desktop/form/TextLabel.h"
#include "desktop/form/Unit1.h"
#include "desktop/sound/WaveMix.h"
#include "records/CodePage.h"

namespace {

namespace fs = std::filesystem;
using zabel::Ctl;
using zabel::app::TForm1;

// A game folder of the shipped data, for the run of the program.
class Folder {
 public:
  Folder() {
    dir_ = fs::temp_directory_path() / ("zabel_perf_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* sub : {"dat", "cg"})
      fs::copy(fs::path(ZABEL_DATA) / sub, dir_ / sub, fs::copy_options::recursive);
    // As an installed game's files are: written long before the game starts.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& f : fs::recursive_directory_iterator(dir_))
      if (f.is_regular_file()) fs::last_write_time(f.path(), old);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  long paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The form shown, a game started by ＲｅＳＴＡＲＴ, the refresh timer stopped so that
// only the measured calls run.
struct Playing {
  Folder folder;
  std::unique_ptr<TForm1> form;
  explicit Playing(zabel::Clock* clock) {
    form = std::make_unique<TForm1>(folder.path(), clock, 12345u);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) std::abort();
    form->Button(Ctl::re)->click();
    form->TimerOf(zabel::Timer::Timer2)->stop();
    QTest::qWait(20);
  }
};

class NoWait : public zabel::Clock {
 public:
  void Sleep(int) override {}
};

// Nothing fires: a fresh game (HP 10 of 10, 0 experience, 365 days). Only the score's
// fresh Random(10) changes the score label from one refresh to the next.
void BM_RefreshStatus(benchmark::State& state) {
  NoWait clock;
  Playing p(&clock);
  zabel::Game& game = p.form->game();
  const zabel::PlayerRecord before = p.form->state().tmy;
  for (auto _ : state) game.RefreshStatus();
  if (!(p.form->state().tmy == before)) state.SkipWithError("a rule fired");
}
BENCHMARK(BM_RefreshStatus)->Unit(benchmark::kMicrosecond);

// The same refresh followed by what the event loop does after a tick: the paint of
// whatever the refresh changed.
void BM_RefreshStatusAndPaint(benchmark::State& state) {
  NoWait clock;
  Playing p(&clock);
  zabel::Game& game = p.form->game();
  PaintCounter score(p.form->Control(Ctl::score_l));
  PaintCounter status(p.form->Control(Ctl::state_l));
  for (auto _ : state) {
    game.RefreshStatus();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["score_l_paints"] = static_cast<double>(score.paints) / n;
  state.counters["state_l_paints"] = static_cast<double>(status.paints) / n;
}
BENCHMARK(BM_RefreshStatusAndPaint)->Unit(benchmark::kMicrosecond);

// The same, one refresh every 10 ms as the timer spaces them (the sleep between is
// not counted): caches and the processor cool down between two ticks.
void BM_RefreshStatusAndPaintSpaced(benchmark::State& state) {
  NoWait clock;
  Playing p(&clock);
  zabel::Game& game = p.form->game();
  for (auto _ : state) {
    state.PauseTiming();
    usleep(10000);
    state.ResumeTiming();
    game.RefreshStatus();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_RefreshStatusAndPaintSpaced)->Iterations(300)->Unit(benchmark::kMicrosecond);

// A label given the text it already shows: no work, no paint.
void BM_SetCaptionToItsOwnText(benchmark::State& state) {
  NoWait clock;
  Playing p(&clock);
  auto* label = p.form->Label(Ctl::state_l);
  const std::string text = label->Caption();
  QCoreApplication::processEvents();
  PaintCounter paints(label);
  for (auto _ : state) {
    label->SetCaption(text);
    benchmark::DoNotOptimize(label);
  }
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  state.counters["paints"] = static_cast<double>(paints.paints);
}
BENCHMARK(BM_SetCaptionToItsOwnText)->Unit(benchmark::kNanosecond);

// For comparison: a label given a new text each time, painted after each.
void BM_SetCaptionNewTextAndPaint(benchmark::State& state) {
  NoWait clock;
  Playing p(&clock);
  auto* label = p.form->Label(Ctl::state_l);
  const std::string a = label->Caption();
  const std::string b = a + "1";
  bool flip = false;
  for (auto _ : state) {
    label->SetCaption((flip = !flip) ? b : a);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_SetCaptionNewTextAndPaint)->Unit(benchmark::kMicrosecond);

// Runs the event loop for the benchmark's iterations of 1 s each and reports the
// CPU time of the whole process per second of real time.
template <typename Setup>
void RunIdle(benchmark::State& state, QWidget& form, Setup extra) {
  std::vector<std::unique_ptr<PaintCounter>> counters;
  std::vector<QWidget*> widgets{&form};
  for (QWidget* w : form.findChildren<QWidget*>()) widgets.push_back(w);
  for (QWidget* w : widgets) counters.push_back(std::make_unique<PaintCounter>(w));
  long ticks = 0;
  QTimer other;
  extra(other);
  if (auto* f = qobject_cast<TForm1*>(&form)) {
    QObject::connect(f->TimerOf(zabel::Timer::Timer2), &QTimer::timeout, [&ticks] { ++ticks; });
    QObject::connect(f->TimerOf(zabel::Timer::Timer3), &QTimer::timeout, [&ticks] { ++ticks; });
  }
  QObject::connect(&other, &QTimer::timeout, [&ticks] { ++ticks; });
  QTest::qWait(200);
  for (auto& c : counters) c->paints = 0;
  ticks = 0;
  double wall = 0, cpu = 0, mainCpu = 0;
  auto seconds = [](const timespec& a, const timespec& b) {
    return static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e9;
  };
  for (auto _ : state) {
    timespec c0, c1, m0, m1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &m0);
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer::singleShot(1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &m1);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    const double w = static_cast<double>(t.nsecsElapsed()) / 1e9;
    wall += w;
    cpu += seconds(c0, c1);
    mainCpu += seconds(m0, m1);
    state.SetIterationTime(w);
  }
  state.counters["cpu_pct_of_core"] = 100.0 * cpu / wall;
  state.counters["ui_thread_cpu_pct"] = 100.0 * mainCpu / wall;
  state.counters["ticks_per_s"] = static_cast<double>(ticks) / wall;
  for (size_t i = 0; i < widgets.size(); ++i)
    if (counters[i]->paints > 0) {
      const QString name = widgets[i]->objectName().isEmpty() ? QString::fromLatin1(widgets[i]->metaObject()->className())
                                                              : widgets[i]->objectName();
      state.counters[name.toStdString() + "_paints_per_s"] = static_cast<double>(counters[i]->paints) / wall;
    }
}

// The game left alone after ＲｅＳＴＡＲＴ, on the real event loop with its 10 ms
// refresh: the CPU time of the whole process per second, and the paints per second
// of each control that painted.
void BM_IdleGame(benchmark::State& state) {
  Playing p(nullptr);
  p.form->TimerOf(zabel::Timer::Timer2)->start();
  RunIdle(state, *p.form, [](QTimer&) {});
}
BENCHMARK(BM_IdleGame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The same with the window hidden: the refreshes run, nothing paints.
void BM_IdleGameHidden(benchmark::State& state) {
  Playing p(nullptr);
  p.form->hide();
  p.form->TimerOf(zabel::Timer::Timer2)->start();
  RunIdle(state, *p.form, [](QTimer&) {});
}
BENCHMARK(BM_IdleGameHidden)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// What a cap on the score label's repaints would give: the game as above, the label
// repainted only on every `range(0)`-th refresh tick (its updates held in between),
// so that no wakeup is added.
void BM_IdleGameScorePaintEveryNthTick(benchmark::State& state) {
  Playing p(nullptr);
  QWidget* label = p.form->Control(Ctl::score_l);
  label->setUpdatesEnabled(false);
  QTimer* timer2 = p.form->TimerOf(zabel::Timer::Timer2);
  const long every = static_cast<long>(state.range(0));
  long n = 0;
  // Connected after the form's own handler: runs right after each refresh.
  QObject::connect(timer2, &QTimer::timeout, label, [label, every, &n] {
    if (++n % every) return;
    label->setUpdatesEnabled(true);  // asks for the paint of what this refresh left
    label->setUpdatesEnabled(false);
  });
  timer2->start();
  RunIdle(state, *p.form, [](QTimer&) {});
}
BENCHMARK(BM_IdleGameScorePaintEveryNthTick)->Arg(4)->Arg(10)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor: the game's refresh stopped, an empty 10 ms timer in its place.
void BM_IdleEmptyTimer(benchmark::State& state) {
  Playing p(nullptr);
  RunIdle(state, *p.form, [](QTimer& t) { t.start(10); });
}
BENCHMARK(BM_IdleEmptyTimer)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The title screen against its floor, side by side in one run: the real form at
// start-up with its 5 ms title animation, and a bare window of the same size with an
// empty 5 ms timer. The goal is at most twice the floor.
void BM_TitleScreen(benchmark::State& state) {
  Folder folder;
  TForm1 form(folder.path(), nullptr, 12345u);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) std::abort();
  if (!form.TimerOf(zabel::Timer::Timer3)->isActive()) {
    state.SkipWithError("the title animation does not run");
    return;
  }
  RunIdle(state, form, [](QTimer&) {});
}
BENCHMARK(BM_TitleScreen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_BareWindowEmptyTimer5ms(benchmark::State& state) {
  QWidget bare;
  bare.resize(454, 349);
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) std::abort();
  RunIdle(state, bare, [](QTimer& t) { t.start(5); });
}
BENCHMARK(BM_BareWindowEmptyTimer5ms)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// What any repaint of the picture area costs at the title's rate: the bare window
// again, a 273 x 200 child of it filling itself black and repainted at once on every
// tick of its 5 ms timer. The title screen cannot cost less than this.
class BlackFill : public QWidget {
 public:
  using QWidget::QWidget;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
  }
};

void BM_BareWindowRepaint5ms(benchmark::State& state) {
  QWidget bare;
  bare.resize(454, 349);
  BlackFill child(&bare);
  child.setAttribute(Qt::WA_OpaquePaintEvent);
  child.setGeometry(0, 0, 273, 200);
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) std::abort();
  RunIdle(state, bare, [&child](QTimer& t) {
    QObject::connect(&t, &QTimer::timeout, &child, [&child] { child.repaint(); });
    t.start(5);
  });
}
BENCHMARK(BM_BareWindowRepaint5ms)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The same floor with the title's own pixel work: the child shows a kept 273 x 200
// picture (the title picture, converted and scaled once) and black in turn, each
// repainted at once on a tick of the 5 ms timer, as the title animation paints them.
class PictureOrBlack : public QWidget {
 public:
  using QWidget::QWidget;
  QImage picture;
  bool black = true;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (black)
      p.fillRect(rect(), Qt::black);
    else
      p.drawImage(QPoint(0, 0), picture);
  }
};

void BM_BareWindowPictureRepaint5ms(benchmark::State& state) {
  QWidget bare;
  bare.resize(454, 349);
  PictureOrBlack child(&bare);
  child.setAttribute(Qt::WA_OpaquePaintEvent);
  child.setGeometry(0, 0, 273, 200);
  QImage title(QString::fromStdString((fs::path(ZABEL_DATA) / "cg" / "title.bmp").string()));
  if (title.isNull()) {
    state.SkipWithError("no title picture");
    return;
  }
  child.picture = title.convertToFormat(QImage::Format_RGB32).scaled(273, 200);
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) std::abort();
  RunIdle(state, bare, [&child](QTimer& t) {
    QObject::connect(&t, &QTimer::timeout, &child, [&child] {
      child.black = !child.black;
      child.repaint();
    });
    t.start(5);
  });
}
BENCHMARK(BM_BareWindowPictureRepaint5ms)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor of the title that the goal is measured against: the same picture and
// black in turn on every 5 ms tick, but painted at most 60 times a second (a tick
// within 1/60 s of the last paint leaves its frame to a timer due then).
void BM_BareWindowPictureRepaint60Hz(benchmark::State& state) {
  QWidget bare;
  bare.resize(454, 349);
  PictureOrBlack child(&bare);
  child.setAttribute(Qt::WA_OpaquePaintEvent);
  child.setGeometry(0, 0, 273, 200);
  QImage title(QString::fromStdString((fs::path(ZABEL_DATA) / "cg" / "title.bmp").string()));
  if (title.isNull()) {
    state.SkipWithError("no title picture");
    return;
  }
  child.picture = title.convertToFormat(QImage::Format_RGB32).scaled(273, 200);
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) std::abort();
  QElapsedTimer sincePaint;
  QTimer due;
  due.setSingleShot(true);
  due.setTimerType(Qt::PreciseTimer);
  constexpr qint64 kFrameNs = 1000000000 / 60;
  auto paint = [&] {
    sincePaint.start();
    child.update();
  };
  QObject::connect(&due, &QTimer::timeout, &child, paint);
  RunIdle(state, bare, [&](QTimer& t) {
    QObject::connect(&t, &QTimer::timeout, &child, [&] {
      child.black = !child.black;
      if (due.isActive()) return;
      const qint64 since = sincePaint.isValid() ? sincePaint.nsecsElapsed() : kFrameNs;
      if (since >= kFrameNs)
        paint();
      else
        due.start(static_cast<int>((kFrameNs - since + 999999) / 1000000));
    });
    t.start(5);
  });
}
BENCHMARK(BM_BareWindowPictureRepaint60Hz)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// One play of a game sound whose file is unchanged, as the form makes it: open, queue
// on channel 0 (the dummy device plays in real time, so the plays pile up; their
// samples are shared).
void BM_PlayWave(benchmark::State& state) {
  Folder folder;
  zabel::WaveMix mix;
  if (!mix.active()) {
    state.SkipWithError("no sound device (SDL_AUDIODRIVER=dummy)");
    return;
  }
  const std::string path = (folder.path() / "dat" / "lv.wav").string();
  for (auto _ : state) {
    const zabel::WaveMix::Handle h = mix.OpenWave(path);
    if (h == zabel::WaveMix::kNoHandle) std::abort();
    mix.Play(h);
  }
}
BENCHMARK(BM_PlayWave)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One title frame on its own, the picture and the black frame in turn, each painted
// at once as the tick paints it.
void BM_TitleFramePaint(benchmark::State& state) {
  Folder folder;
  TForm1 form(folder.path(), nullptr, 12345u);
  form.TimerOf(zabel::Timer::Timer3)->stop();
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) std::abort();
  int n = 0;
  for (auto _ : state) {
    if (n % 2)
      form.PaintTitleFrame((n / 2) % 3);
    else
      form.PaintBlackFrame();
    ++n;
  }
}
BENCHMARK(BM_TitleFramePaint)->Unit(benchmark::kMicrosecond);

// Where a tick's paint goes: the score label repainted 10 ms after the one before,
// (0) with a new text, as the refresh gives it; (1) with its text kept and the
// paint forced, so that its line layout is reused; (2) a plain widget of the same
// size that only fills its background.
class FillOnly : public QWidget {
 public:
  using QWidget::QWidget;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xB4, 0xB4, 0xDA));
  }
};

void BM_ScoreLabelRepaintEvery10ms(benchmark::State& state) {
  NoWait clock;
  Playing p(&clock);
  auto* label = p.form->Label(Ctl::score_l);
  FillOnly fill(p.form.get());
  fill.setGeometry(label->geometry());
  fill.setVisible(state.range(0) == 2);
  const std::string a = label->Caption();
  const std::string b = zabel::sj("POINT:7点");
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    usleep(10000);
    state.ResumeTiming();
    if (state.range(0) == 0)
      label->SetCaption((flip = !flip) ? b : a);
    else if (state.range(0) == 1)
      label->update();
    else
      fill.update();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_ScoreLabelRepaintEvery10ms)->Arg(0)->Arg(1)->Arg(2)->Iterations(300)->Unit(benchmark::kMicrosecond);

// A 60-byte message (30 full-width characters) on the window's own clock: 31 steps
// of 20 ms and the 400 ms pause, 1.02 s in all, each step painted at once.
void BM_Reveal60Bytes(benchmark::State& state) {
  Playing p(nullptr);
  const std::string text = zabel::sj("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ");
  if (text.size() != 60) {
    state.SkipWithError("the message is not 60 bytes");
    return;
  }
  PaintCounter paints(p.form->Control(Ctl::moji_l));
  double worst = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    p.form->Orders().ShowText(text);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (ms > worst) worst = ms;
    state.SetIterationTime(ms / 1000.0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["paints_per_reveal"] = static_cast<double>(paints.paints) / n;
  state.counters["worst_ms"] = worst;
  state.counters["deviation_pct_of_worst"] = (worst - 1020.0) / 1020.0 * 100.0;
}
BENCHMARK(BM_Reveal60Bytes)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The two parts of one reveal step: the window clock's 20 ms wait alone, and the
// message label's synchronous repaint alone (a new text each time).
void BM_RevealStepWait(benchmark::State& state) {
  zabel::app::EventLoopClock clock;
  for (auto _ : state) clock.Sleep(20);
}
BENCHMARK(BM_RevealStepWait)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RevealStepRepaint(benchmark::State& state) {
  NoWait clock;
  Playing p(&clock);
  auto* label = p.form->Label(Ctl::moji_l);
  const std::string text = zabel::sj("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ");
  size_t cut = 0;
  for (auto _ : state) {
    state.PauseTiming();
    usleep(20000);
    cut = (cut + 2) % text.size();
    state.ResumeTiming();
    label->SetCaption(text.substr(0, cut));
    label->repaint();
  }
}
BENCHMARK(BM_RevealStepRepaint)->Iterations(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  zabel::app::SetUpApplication();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
