/*
 * Builds the help sections for both front ends, reading prices, captions and many of the numbers
 * from the rules' tables so that the text follows a change there. Small helpers turn table rows
 * into phrases: one fills numbered places in a pattern, others cut a purchase's name and effect
 * out of its message and join them to its price band. HelpSections sets these phrases into fixed
 * Japanese paragraphs. The text is UTF-8 and is cut by byte position, so each cut has to fall
 * between whole characters.
 */
#include "session/HelpText.h"

#include <initializer_list>
#include <iterator>

#include "game/Numbers.h"
#include "game/ShopGoods.h"
#include "session/FormControls.h"
#include "session/SettingsRows.h"

namespace zabel {

namespace {

// `pattern` with %1, %2, … replaced by the numbers in their order.
std::string Fill(const char* pattern, std::initializer_list<int> numbers) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    // One digit belongs to a place, so with the numbers 7 and 2 the pattern "%12" becomes "72". A
    // place that has no number, such as %3 here, stays in the text as it is. The same place may
    // occur twice, as %1 does in the section on levels.
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
      const size_t i = static_cast<size_t>(p[1] - '1');
      if (i < numbers.size()) {
        out += std::to_string(numbers.begin()[i]);
        ++p;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string Num(int32_t n) { return std::to_string(n); }

// "（レベル＋1）〜（レベル＋2）": the damage of a trap that is not disarmed, before ADX.
std::string TrapDamage(const numbers::TrapRule& r) {
  const std::string level = r.levelTimes == 1 ? "レベル" : "レベル×" + Num(r.levelTimes);
  auto plus = [&](int32_t n) { return n == 0 ? level : level + "＋" + Num(n); };
  // The draw adds 0 to draw - 1 to the fixed part. With levelTimes 2, add 0 and draw 3 the text is
  // （レベル×2）〜（レベル×2＋2）: a zero bonus leaves the level alone.
  return "（" + plus(r.add) + "）〜（" + plus(r.add + r.draw - 1) + "）";
}

// The goods' name in a purchase message: the text between its first 「 and 」.
std::string GoodsName(const Purchase& p) {
  const std::string m = p.message;
  const size_t open = m.find("「"), close = m.find("」");
  if (open == std::string::npos || close == std::string::npos) return m;
  // The closing bracket's own three bytes are added to keep it: for a message that starts with
  // 「薬草」, open is 0, close is 9 and the length 12.
  return m.substr(open, close + std::string("」").size() - open);
}

// What a purchase does, as its message says it: the line after the name; a message of
// one line (the companions, the rare item) whole.
std::string GoodsEffect(const Purchase& p) {
  const std::string m = p.message;
  const size_t cr = m.find('\r');
  return cr == std::string::npos ? m : m.substr(cr + 1);
}

std::string Band(const Purchase& p) { return Num(p.low) + "〜" + Num(p.high) + "G"; }

const Purchase& GoodsOf(Gain g) {
  // The first row with this gain wins, so a hint quotes that row's band even if a later row has
  // the same gain. A gain without a row falls back to the first purchase.
  for (const Purchase& p : kPurchases)
    if (p.gain == g) return p;
  return kPurchases[0];
}

// One line of the shop's list: "10〜15G 「薬草」… Hpが１回復した".
std::string GoodsLine(const Purchase& p) {
  const std::string name = GoodsName(p), effect = GoodsEffect(p);
  // GoodsEffect returns a message of one line unchanged; such a message is printed without the
  // name in front, which would otherwise appear twice.
  return Band(p) + " " + (effect == p.message ? effect : name + "… " + effect);
}

std::vector<std::string> ShopList() {
  std::vector<std::string> out;
  for (const Purchase& p : kPurchases) out.push_back(GoodsLine(p));
  return out;
}

std::string SpeedChoices() {
  std::string out;
  for (const SettingChoice& c : SettingRowOf(Setting::MessageSpeed).choices)
    out += std::string(out.empty() ? "" : "・") + c.text;
  return out;
}

}  // namespace

const std::vector<HelpSection>& HelpSections() {
  using namespace numbers;
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // Numbers in a Fill list stand in the order of their places: in the section on days, %4 is
  // kTurnDays * 2. The captions of tokkun_b and shop_b must not be null. The upper shop limit
  // relies on the last row of kPurchases being the dearest. kNameBytes is halved because a
  // full-width character takes two bytes in code page 932.
  static const std::vector<HelpSection> sections = {
      {"ボタン",
       Fill("「ＲｅＳＴＡＲＴ !!!」で新しいゲームが始まります。"
            "「冒険！！！」を押すたびに、戦い・宝箱・わな・仲間などの出来事が１つ起こります。"
            "「魔法で回復！！！」はMPを%1使ってHPを（INT＋%2）回復します。"
            "「★ショッピング」は持っているお金を全部使って品物を１つ買います。お金が多いほど良い品が出ます。"
            "冒険のあと%3回に１回くらい「修行(-20G)」が現れます。修行は%4G使い、何かが少し強くなります。",
            {kMagicMp, kMagicHealBonus, kTrainingShowOneIn, kTrainingGold})},
      {"生きのびるヒント",
       "はじめのうちに死なないために:",
       {"ワナ: MPが" + Num(kTrap.mp) + "以上あれば、MPを" + Num(kTrap.mp) + "使って外せます（凶暴なワナはMP" +
            Num(kFierceTrap.mp) + "）。MPが足りないと " + TrapDamage(kTrap) + "（凶暴なワナは " +
            TrapDamage(kFierceTrap) + "）からADXを引いたダメージを受けます（少なくとも" + Num(kTrapLeastDamage) +
            "）。レベルが上がるほど痛くなるので、MPを残して冒険し、ADXを上げておきましょう（ADXは " +
            Band(GoodsOf(Gain::Adx)) + " の買い物" + GoodsName(GoodsOf(Gain::Adx)) + "）。",
        std::string("「") + RowOf(Ctl::tokkun_b).text + "」が出ている間は、そのボタンが「" + RowOf(Ctl::shop_b).text +
            "」の上に重なって買い物ができません。修行（" + Num(kTrainingGold) + "G・" + Num(kTrainingDays) +
            "日）を１回すると消えます。お金が" + Num(kTrainingGold) + "Gないと修行できず、ボタンも残ります。",
        "最後の戦い: <b>STRが" + Num(kFinalBattleStr) + "以上</b>なら勝てます。STRは " + Band(GoodsOf(Gain::Str)) +
            " の買い物" + GoodsName(GoodsOf(Gain::Str)) + "、レベルアップや修行で上がります。",
        "お金は全部使われるので、ねらう品物の額になってから買い物をしましょう（下の「お店の品物」）。"}},
      {"お店の品物",
       "買い物は持っているお金を全部使い、" + Num(kShopDays) + "日かかります。買える品物はお金の額で決まります（" +
           Num(kShopLeastGold) + "G未満では買えず、" + Num(std::end(kPurchases)[-1].high + 1) +
           "G以上では何も手に入りません）。",
       ShopList()},
      {"日数",
       Fill("あなたの寿命は%1日です。冒険は%2日（%3回に１回は%4日）、魔法は%5日、修行は%6日、"
            "買い物は%7日かかります。出来事によって日数が増えたり減ったりもします。",
            {kStartDays, kTurnDays, kLongTurnOneIn, kTurnDays * 2, kMagicDays, kTrainingDays, kShopDays})},
      {"経験とレベル",
       Fill("経験値が%1たまるとレベルが１上がり、最大HPと最大MPが１ずつ増えて全回復します。"
            "能力（STR・INT・VIT・ADX）のどれかが上がることもあります。%1を超えた分の経験値は持ち越されません。",
            {kLevelUpExp})},
      {"死と復活",
       Fill("HPが０以下になると死にます。%1回に１回は聖ペテロの力で復活し、冒険を続けられます。"
            "復活しなければゲームオーバーです。",
            {kRevivalOneIn})},
      {"最後の戦い",
       Fill("日数が０になると最後のボスとの戦いになります。<b>STRが%1以上</b>なら勝ってレベルが３上がりますが、"
            "勝っても負けても寿命が尽きてゲームは終わります。",
            {kFinalBattleStr})},
      {"得点",
       Fill("得点はいまのヒーローの状態（レベル、レアアイテム、仲間、マップ、能力、アイテム、お金、経過日数など）"
            "から毎回計算されます。ゲームが終わったとき最高得点を超えていれば、名前（全角%1文字まで）を入れて"
            "記録を残せます。くわしくは記録の枠の「ＴＩＰＳ」を見てください。",
            {kNameBytes / 2})},
      {"メッセージの速さ",
       "メッセージの出る速さを " + SpeedChoices() + " から選べます（デスクトップ版は「表示」メニュー、"
       "ブラウザ版は上のバー、小さな画面ではその「メニュー」）。一瞬では文がすぐに全部出ます。変わるのは文字の出る速さだけで、"
       "出来事や決まりは同じです。選んだ速さは次に遊ぶときも使われます。"},
      {"かくしリセット",
       "画面の外に見えないボタンがあります。Tabキーで最後までフォーカスを送ってSpaceキーを押すと、"
       "確認なしに最高得点・名前・称号がすべて消えます。"},
  };
  return sections;
}

}  // namespace zabel
