// What both front ends' records windows show, as texts ready to draw: the high score
// and its holder, the titles with their progress, the chart of the last kChartRuns
// scores (records in their own colour), and the finished runs newest first, with the
// headings and column names of each part. The windows lay these out and add nothing.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/PlayerRecord.h"
#include "records/RunHistory.h"
#include "session/TitleRows.h"

namespace zabel {

// The chart's colours, 0xRRGGBB.
namespace chart_colour {
constexpr uint32_t ground = 0x101030;
constexpr uint32_t axes = 0x8080A0;
constexpr uint32_t text = 0xFFFFFF;
constexpr uint32_t record = 0xFF4040;  // a run that was a record
constexpr uint32_t run = 0x40A0FF;     // any other run
}  // namespace chart_colour

// The colour of an earned title's row, 0xRRGGBB.
inline constexpr uint32_t kEarnedTitleColour = 0xC08000;

struct ChartBar {
  int32_t score = 0;
  bool record = false;
  bool operator==(const ChartBar&) const = default;
};

struct RecordsRows {
  static constexpr int kChartRuns = 50;

  // All texts UTF-8.
  int32_t hiScore = 0;
  std::string hiScoreText;  // the high score grouped: "12万3456"
  std::string holder;       // the name that holds it

  std::string titlesHeading;                  // "称号"
  std::array<std::string, 5> titleColumns;    // 称号, 内容, 値, 条件, 状態
  std::vector<TitleRow> titles;

  std::string chartHeading;    // "最近の得点"
  std::string chartName;       // "最近50回の得点": the chart's own name for a reader
  std::vector<ChartBar> chart;  // the last kChartRuns runs, oldest first
  int32_t chartTop = 1;         // the score the chart's height stands for: at least 1
  std::string chartTopText;     // chartTop grouped
  std::string chartBestText;    // the best score of the chart's runs (at least 0), grouped
  std::string chartCount;       // "最近12回" (under the bars)
  std::string chartEmpty;       // the text of a chart with no run

  std::string historyHeading;                 // "これまでのゲーム（新しい順）"
  std::string historyName;                    // "これまでのゲーム": the list's name for a reader
  std::array<std::string, 6> historyColumns;  // 日時, 得点, LV, 日数, 終わり方, 記録
  struct Run {
    std::array<std::string, 6> cells;  // in the columns' order
    bool record = false;
    std::optional<uint64_t> seed;  // the run's seed; none for runs kept before seeds were
    std::string seedText;          // the seed as the player copies it (decimal), else empty
  };
  std::vector<Run> history;  // newest first
};

// The rows for the record in play `rec` and the finished runs `runs`, oldest first.
RecordsRows RecordsRowsOf(const PlayerRecord& rec, const std::vector<RunRecord>& runs);

// Where the records are kept, as the records window says it: the game folder they lie
// in (`besideGame`) or the player's own records folder; the folder follows.
std::string RecordsFolderCaption(bool besideGame);

}  // namespace zabel
