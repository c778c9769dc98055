#include "session/HelpText.h"

#include <initializer_list>

#include "game/Numbers.h"

namespace zabel {

namespace {

// `pattern` with %1, %2, … replaced by the numbers in their order.
std::string Fill(const char* pattern, std::initializer_list<int> numbers) {
  std::string out;
  for (const char* p = pattern; *p; ++p) {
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

}  // namespace

const std::vector<HelpSection>& HelpSections() {
  using namespace numbers;
  static const std::vector<HelpSection> sections = {
      {"ボタン",
       Fill("「ＲｅＳＴＡＲＴ !!!」で新しいゲームが始まります。"
            "「冒険！！！」を押すたびに、戦い・宝箱・わな・仲間などの出来事が１つ起こります。"
            "「魔法で回復！！！」はMPを%1使ってHPを（INT＋%2）回復します。"
            "「★ショッピング」は持っているお金を全部使って品物を１つ買います。お金が多いほど良い品が出ます。"
            "冒険のあと%3回に１回くらい「修行(-20G)」が現れます。修行は%4G使い、何かが少し強くなります。",
            {kMagicMp, kMagicHealBonus, kTrainingShowOneIn, kTrainingGold})},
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
      {"かくしリセット",
       "画面の外に見えないボタンがあります。Tabキーで最後までフォーカスを送ってSpaceキーを押すと、"
       "確認なしに最高得点・名前・称号がすべて消えます。"},
  };
  return sections;
}

}  // namespace zabel
