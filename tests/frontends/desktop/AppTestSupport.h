// Helpers of the window tests: a temporary game folder filled from data/, and a
// driver for the modal boxes the form opens (they run their own event loop, so the
// test answers them from a timer).
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/GameFolder.h"

namespace zabel::test {

// What a modal box showed when the driver met it.
struct SeenBox {
  std::string className;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool parentVisible = false;
};

// Answers every modal box that comes up, in order, with the next scripted action
// (by default: Enter on its default button, which is OK for the plain boxes), and
// records what each showed.
class ModalDriver {
 public:
  using Action = std::function<void(QMessageBox*)>;
  ModalDriver() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  void Then(Action a) { actions_.push_back(std::move(a)); }
  // Forgets what was seen and what was scripted.
  void Reset() {
    actions_.clear();
    next_ = 0;
    seen_.clear();
    current_ = nullptr;
  }
  const std::vector<SeenBox>& seen() const { return seen_; }
  // Milliseconds to leave a box open before answering it.
  int delayMs = 0;

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == current_) return;
    current_ = box;
    SeenBox s;
    s.className = box->metaObject()->className();
    s.title = box->windowTitle();
    s.text = box->text();
    s.icon = box->icon();
    s.parentVisible = box->parentWidget() && box->parentWidget()->isVisible();
    seen_.push_back(s);
    Action a = next_ < actions_.size() ? actions_[next_++] : Action();
    QPointer<QMessageBox> guard(box);
    QTimer::singleShot(delayMs, box, [guard, a] {
      if (!guard) return;
      if (a)
        a(guard);
      else if (guard->defaultButton())
        guard->defaultButton()->click();
      else
        guard->accept();
    });
  }

  QTimer timer_;
  QPointer<QMessageBox> current_;
  std::vector<Action> actions_;
  size_t next_ = 0;
  std::vector<SeenBox> seen_;
};

// Runs this test program again with `filter` and extra environment ("NAME=value"): 0
// when the one test it selects ran and passed (a skip or a failure is not 0), with the
// child's output as a failure otherwise. `args` go on its command line after the
// filter (the toolkit's own options, such as -platform, among them).
inline int RunChild(const QString& filter, const QStringList& env, const QStringList& args = {}) {
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  for (const QString& kv : env) e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
  p.setProcessEnvironment(e);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--gtest_filter=") + filter} + args);
  if (!p.waitForFinished(60000)) return -1;
  const QString out = QString::fromLocal8Bit(p.readAll());
  const bool ran = out.contains(QStringLiteral("[  PASSED  ] 1 test.")) && !out.contains(QStringLiteral("SKIPPED"));
  const int code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  if (code != 0 || !ran) {
    ADD_FAILURE() << out.toStdString();
    return code != 0 ? code : -3;
  }
  return 0;
}

}  // namespace zabel::test
