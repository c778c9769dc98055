/*
 * Builds the texts of the records windows from the player record and the finished runs. The chart
 * takes the tail of the runs in their given order, while the history walks all of them backwards.
 * Names go through ToUtf8 and large numbers through Grouped, so the result holds UTF-8.
 */
#include "session/RecordsRows.h"

#include "session/Seeds.h"

#include <algorithm>

#include "game/Game.h"
#include "records/CodePage.h"
#include "session/Endings.h"

namespace zabel {

namespace {
std::string Grouped(int32_t n) { return ToUtf8(GroupedNumberText(n)); }
}  // namespace

RecordsRows RecordsRowsOf(const PlayerRecord& rec, const std::vector<RunRecord>& runs) {
  RecordsRows r;
  r.hiScore = static_cast<int32_t>(rec.hiscore);
  r.hiScoreText = Grouped(rec.hiscore);
  r.holder = ToUtf8(rec.name);

  r.titlesHeading = "称号";
  r.titleColumns = {"称号", "内容", "値", "条件", "状態"};
  r.titles = TitleRows(rec);

  r.chartHeading = "最近の得点";
  r.chartName = "最近" + std::to_string(RecordsRows::kChartRuns) + "回の得点";
  // Keeps the start iterator inside the vector: 80 runs start at index 30, 12 runs at index 0.
  const size_t keep = std::min(runs.size(), static_cast<size_t>(RecordsRows::kChartRuns));
  for (auto it = runs.end() - static_cast<std::ptrdiff_t>(keep); it != runs.end(); ++it) {
    r.chart.push_back({it->score, it->record});
    r.chartTop = std::max(r.chartTop, it->score);
  }
  r.chartTopText = Grouped(r.chartTop);
  // Counted apart from chartTop, which starts at 1: with no runs the top text stands for 1 and
  // this one for 0.
  int32_t best = 0;
  for (const ChartBar& b : r.chart) best = std::max(best, b.score);
  r.chartBestText = Grouped(best);
  r.chartCount = "最近" + std::to_string(r.chart.size()) + "回";
  r.chartEmpty = "まだ終わったゲームがありません";

  r.historyHeading = "これまでのゲーム（新しい順）";
  r.historyName = "これまでのゲーム";
  r.historyColumns = {"日時", "得点", "LV", "日数", "終わり方", "記録"};
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    RecordsRows::Run run;
    run.record = it->record;
    run.seed = it->seed;
    if (it->seed) run.seedText = SeedText(*it->seed);
    // The order must match historyColumns above; the last cell stays empty unless the run was a
    // record.
    run.cells = {it->date,
                 Grouped(it->score),
                 std::to_string(it->level),
                 std::to_string(it->daysUsed),
                 EndingName(it->ending),
                 it->record ? "★" + ToUtf8(it->name) : std::string()};
    r.history.push_back(std::move(run));
  }
  return r;
}

std::string RecordsFolderCaption(bool besideGame) { return besideGame ? "ゲームのフォルダ：" : "記録のフォルダ："; }

}  // namespace zabel
