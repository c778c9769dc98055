// The help window and the about box.
#include "app/HelpWindow.h"

#include <QFile>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/Application.h"
#include "app/GameMenu.h"
#include "game/Numbers.h"

namespace zabel::app {

namespace {

// Numbers become strings so that they fit the arg() form that takes several strings and fills
// their markers in one pass. In chained calls, a later one would also search the text already put
// in.
QString N(int v) { return QString::number(v); }

// Decodes the path's bytes by Qt's rule for file names and escapes the result, since a folder name
// may contain an ampersand or angle bracket that would break the page.
QString Path(const std::filesystem::path& p) { return QFile::decodeName(QByteArray(p.c_str())).toHtmlEscaped(); }

}  // namespace

// For callers that know only the game folder: the folders are derived from it, and the other
// overload does the work.
QString HelpHtml(const std::filesystem::path& gameDir) { return HelpHtml(GameFolders::Beside(gameDir)); }

// Builds the page from top to bottom as one string. The rule figures come from the numbers
// constants and the keys from ShortcutList, so the text follows when those change; the sentences
// around them do not.
QString HelpHtml(const GameFolders& folders) {
  using namespace numbers;
  QString keys;
  for (const ShortcutInfo& k : ShortcutList())
    keys += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(k.keys.toHtmlEscaped(), k.what.toHtmlEscaped());

  QString h;
  h += QStringLiteral("<h3>ボタン</h3><p>"
                      "「ＲｅＳＴＡＲＴ !!!」で新しいゲームが始まります。"
                      "「冒険！！！」を押すたびに、戦い・宝箱・わな・仲間などの出来事が１つ起こります。"
                      "「魔法で回復！！！」はMPを%1使ってHPを（INT＋%2）回復します。"
                      "「★ショッピング」は持っているお金を全部使って品物を１つ買います。お金が多いほど良い品が出ます。"
                      "冒険のあと%3回に１回くらい「修行(-20G)」が現れます。修行は%4G使い、何かが少し強くなります。</p>")
           .arg(N(kMagicMp), N(kMagicHealBonus), N(kTrainingShowOneIn), N(kTrainingGold));
  // The long turn has no constant of its own: its length is worked out as twice kTurnDays. If long
  // turns stop costing double, this argument has to change as well.
  h += QStringLiteral("<h3>日数</h3><p>"
                      "あなたの寿命は%1日です。冒険は%2日（%3回に１回は%4日）、魔法は%5日、修行は%6日、"
                      "買い物は%7日かかります。出来事によって日数が増えたり減ったりもします。</p>")
           .arg(N(kStartDays), N(kTurnDays), N(kLongTurnOneIn), N(kTurnDays * 2), N(kMagicDays), N(kTrainingDays),
                N(kShopDays));
  h += QStringLiteral("<h3>経験とレベル</h3><p>"
                      "経験値が%1たまるとレベルが１上がり、最大HPと最大MPが１ずつ増えて全回復します。"
                      "能力（STR・INT・VIT・ADX）のどれかが上がることもあります。%1を超えた分の経験値は持ち越されません。</p>")
           .arg(N(kLevelUpExp));
  h += QStringLiteral("<h3>死と復活</h3><p>"
                      "HPが０以下になると死にます。%1回に１回は聖ペテロの力で復活し、冒険を続けられます。"
                      "復活しなければゲームオーバーです。</p>")
           .arg(N(kRevivalOneIn));
  h += QStringLiteral("<h3>最後の戦い</h3><p>"
                      "日数が０になると最後のボスとの戦いになります。<b>STRが%1以上</b>なら勝ってレベルが３上がりますが、"
                      "勝っても負けても寿命が尽きてゲームは終わります。</p>")
           .arg(N(kFinalBattleStr));
  // The limit is kept in bytes, while the player is told full-width characters, which take two
  // bytes each in CP932; hence the halving.
  h += QStringLiteral("<h3>得点</h3><p>"
                      "得点はいまのヒーローの状態（レベル、レアアイテム、仲間、マップ、能力、アイテム、お金、経過日数など）"
                      "から毎回計算されます。ゲームが終わったとき最高得点を超えていれば、名前（全角%1文字まで）を入れて"
                      "記録を残せます。くわしくは記録の枠の「ＴＩＰＳ」を見てください。</p>")
           .arg(N(kNameBytes / 2));
  h += QStringLiteral("<h3>かくしリセット</h3><p>"
                      "画面の外に見えないボタンがあります。Tabキーで最後までフォーカスを送ってSpaceキーを押すと、"
                      "確認なしに最高得点・名前・称号がすべて消えます。</p>");
  h += QStringLiteral("<h3>キー</h3><table cellspacing=\"2\">%1</table>").arg(keys);
  // The markers start at %2 because %1 belongs to the heading chosen next.
  const QString files = QStringLiteral("<ul>"
                                       "<li>%2 … 最高記録と名前</li>"
                                       "<li>%3 … 称号の記録（ゲームを閉じるときに書かれます）</li>"
                                       "<li>%4 … 遊んだ記録の履歴</li>"
                                       "<li>%5 … 設定（拡大・音・点滅）</li>"
                                       "<li>%6 … 最新の記録の結果（読みやすい文章）</li></ul>");
  const QString where = folders.besideGame ? QStringLiteral("<h3>ファイル</h3><p>ゲームのフォルダ %1 の中:</p>")
                                           : QStringLiteral("<h3>ファイル</h3><p>記録のフォルダ %1 の中:</p>");
  // The two pieces are joined before arg() runs, so one call fills %1 to %6 in argument order. A
  // file added to the list needs both a marker and an argument at the matching place.
  h += (where + files)
           .arg(Path(folders.Shown()), Path(folders.RecordFile("my.dat")), Path(folders.RecordFile("ex.dat")),
                Path(folders.RecordFile("history.dat")), Path(folders.SettingsFile()), Path(folders.ResultFile()));
  // The data folder is named only when it is separate from the records; otherwise the heading
  // above has already given it.
  if (!folders.besideGame)
    h += QStringLiteral("<p>ゲームのデータ（表・絵・音）は %1 から読みます。</p>").arg(Path(folders.data));
  return h;
}

// qVersion() reports the Qt library in use at run time, which can differ from the one compiled
// against.
QString AboutHtml() {
  return QStringLiteral("<h3>%1</h3><p>ボタンひとつで遊ぶ小さなＲＰＧ。</p>"
                        "<p>PRESENTED BY ザベル工房 ★ TEAM ZABEL</p>"
                        "<p>Qt %2 ・ SDL2 ・ MIT ライセンス</p>")
      .arg(AppTitle().toHtmlEscaped(), QString::fromLatin1(qVersion()));
}

HelpWindow::HelpWindow(const std::filesystem::path& gameDir, QWidget* parent)
    : HelpWindow(GameFolders::Beside(gameDir), parent) {}

// Qt::Window gives the help a window of its own even with a parent, which still deletes it at the
// end. The page is made once, here, so folders changed later do not show in an open window.
HelpWindow::HelpWindow(const GameFolders& folders, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("遊び方 - ") + AppTitle());
  resize(480, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->setFont(UiFont(kPGothic, 14));
  // Stops the browser from following a clicked link, which would replace the help page.
  browser_->setOpenLinks(false);
  browser_->setHtml(HelpHtml(folders));
  browser_->setAccessibleName(QStringLiteral("遊び方"));
}

// Returns at once and leaves the game usable, unlike a box run with exec(). The box must therefore
// live on the heap, and it deletes itself when closed. Each call opens another one.
void ShowAbout(QWidget* parent) {
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("このゲームについて"), AboutHtml(),
                              QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("AboutBox"));
  box->setTextFormat(Qt::RichText);
  box->setFont(UiFont(kPGothic, 13));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace zabel::app
