// The help window and the about box.
#include "desktop/extras/HelpWindow.h"

#include <QFile>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "desktop/base/Application.h"
#include "desktop/extras/GameMenu.h"
#include "session/HelpText.h"

namespace zabel::app {

namespace {

// Decodes the path's native bytes as a file name, then escapes them for HTML, so a folder named
// "a&b" shows as written. Callers insert the result as it is and must not escape it again.
QString Path(const std::filesystem::path& p) { return QFile::decodeName(QByteArray(p.c_str())).toHtmlEscaped(); }

}  // namespace

QString HelpHtml(const std::filesystem::path& gameDir) { return HelpHtml(GameFolders::Beside(gameDir)); }

// Builds the page in one pass: the shortcut rows first, then the help sections, the key table and
// the file list. Shortcut texts and paths are escaped here, but section titles, bodies and items
// go in as they are, so markup in them takes effect and a literal angle bracket there must already
// be an entity.
QString HelpHtml(const GameFolders& folders) {
  QString keys;
  for (const ShortcutInfo& k : ShortcutList())
    keys += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(k.keys.toHtmlEscaped(), k.what.toHtmlEscaped());

  QString h;
  for (const HelpSection& section : HelpSections()) {
    h += QStringLiteral("<h3>%1</h3><p>%2</p>").arg(QString::fromUtf8(section.title), QString::fromUtf8(section.body));
    // A section without items gets no empty list.
    if (section.items.empty()) continue;
    h += QStringLiteral("<ul>");
    for (const std::string& item : section.items) h += QStringLiteral("<li>%1</li>").arg(QString::fromUtf8(item));
    h += QStringLiteral("</ul>");
  }
  h += QStringLiteral("<h3>キー</h3><table cellspacing=\"2\">%1</table>").arg(keys);
  const QString files = QStringLiteral("<ul>"
                                       "<li>%2 … 最高記録と名前</li>"
                                       "<li>%3 … 称号の記録（ゲームを閉じるときに書かれます）</li>"
                                       "<li>%4 … 遊んだ記録の履歴</li>"
                                       "<li>%5 … 設定（拡大・音・点滅・メッセージの速さ）</li>"
                                       "<li>%6 … 最新の記録の結果（読みやすい文章）</li></ul>");
  const QString where = folders.besideGame ? QStringLiteral("<h3>ファイル</h3><p>ゲームのフォルダ %1 の中:</p>")
                                           : QStringLiteral("<h3>ファイル</h3><p>記録のフォルダ %1 の中:</p>");
  // The two templates are joined before the call because %1 stands in the first and %2 to %6 in
  // the second. One arg call with all six values replaces them in a single pass, so a path that
  // itself contains "%2" stays intact; chained calls would substitute inside it.
  h += (where + files)
           .arg(Path(folders.Shown()), Path(folders.RecordFile("my.dat")), Path(folders.RecordFile("ex.dat")),
                Path(folders.RecordFile("history.dat")), Path(folders.SettingsFile()), Path(folders.ResultFile()));
  if (!folders.besideGame)
    h += QStringLiteral("<p>ゲームのデータ（表・絵・音）は %1 から読みます。</p>").arg(Path(folders.data));
  return h;
}

QString AboutHtml() {
  // Values go in by number, not by position: %3, the game's version, stands in the text before %2,
  // the version of the Qt library in use at run time.
  return QStringLiteral("<h3>%1</h3><p>バージョン %3</p><p>ボタンひとつで遊ぶ小さなＲＰＧ。</p>"
                        "<p>PRESENTED BY ザベル工房 ★ TEAM ZABEL</p>"
                        "<p>Qt %2 ・ SDL2 ・ MIT ライセンス</p>")
      .arg(AppTitle().toHtmlEscaped(), QString::fromLatin1(qVersion()), GameVersion().toHtmlEscaped());
}

HelpWindow::HelpWindow(const std::filesystem::path& gameDir, QWidget* parent)
    : HelpWindow(GameFolders::Beside(gameDir), parent) {}

// Qt::Window makes this a top-level window even with a parent, which still owns it and deletes it
// with itself.
HelpWindow::HelpWindow(const GameFolders& folders, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("遊び方 - ") + AppTitle());
  resize(480, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->setFont(UiFont(kPGothic, 14));
  // A clicked link must not replace the help page with another document.
  browser_->setOpenLinks(false);
  // The text is built once, here; a window already open does not follow later changes.
  browser_->setHtml(HelpHtml(folders));
  browser_->setAccessibleName(QStringLiteral("遊び方"));
}

void ShowAbout(QWidget* parent) {
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("このゲームについて"), AboutHtml(),
                              QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("AboutBox"));
  box->setTextFormat(Qt::RichText);
  box->setFont(UiFont(kPGothic, 13));
  // The box outlives this function, since show returns at once, so it lives on the heap and
  // deletes itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace zabel::app
