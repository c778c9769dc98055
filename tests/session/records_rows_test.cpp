// What the records windows of both front ends show, from the session: the titles and
// thresholds are the result file's own rules (a title shows as earned exactly when the
// result file's title line carries it, and a counter one short of its threshold is one
// away); the history newest first, each cell as drawn; the chart of the last 50 runs;
// one set of headings and column names.
#include <gtest/gtest.h>

#include <functional>

#include "game/Numbers.h"
#include "records/CodePage.h"
#include "records/RecordFiles.h"
#include "session/Endings.h"
#include "session/RecordsRows.h"
#include "session/Session.h"
#include "support/FakeWindow.h"
#include "support/GameFolder.h"
#include "support/ScriptedRandom.h"

namespace zabel {
namespace {

// The titles of a title line as the result file writes it, in order (UTF-8).
std::string TitlesOfResultFile(const PlayerRecord& rec) {
  std::string line = ToUtf8(ResultTitleLine(rec));
  const std::string head = "称号:";
  if (line.rfind(head, 0) == 0) line.erase(0, head.size());
  return line;
}

TEST(RecordsRows, TitlesAndThresholdsAreTheResultFilesRules) {
  auto with = [](std::function<void(PlayerRecord&)> f) {
    PlayerRecord r;
    f(r);
    return r;
  };
  const PlayerRecord cases[] = {
      PlayerRecord{},
      with([](PlayerRecord& r) { r.fuwa_cnt = r.enen_cnt = r.angel_cnt = 20; }),
      with([](PlayerRecord& r) { r.fuwa_cnt = r.enen_cnt = r.angel_cnt = 21; }),
      with([](PlayerRecord& r) { r.fuwa_cnt = 99; r.enen_cnt = 5; r.angel_cnt = -3; }),
      with([](PlayerRecord& r) { r.jiru_f = r.mhou_f = r.neko_f = r.treasure_f = r.hero_f = r.ougon_f = 1; }),
      with([](PlayerRecord& r) { r.jiru_f = r.mhou_f = r.neko_f = r.treasure_f = r.hero_f = r.ougon_f = 2; }),
      with([](PlayerRecord& r) { r.mhou_f = 1; r.hero_f = -1; r.enen_cnt = 40; }),
  };
  for (const PlayerRecord& rec : cases) {
    const auto rows = RecordsRowsOf(rec, {}).titles;
    ASSERT_EQ(rows.size(), 9u);
    std::string earned;
    for (const TitleRow& r : rows) {
      if (r.earned) earned += r.title;
      EXPECT_EQ(r.remaining == 0, r.earned) << r.title;
      if (r.counter) {
        EXPECT_EQ(r.threshold, 21);
        if (!r.earned) {
          EXPECT_EQ(r.remaining, 21 - r.value);
        }
      } else {
        EXPECT_EQ(r.threshold, 1);
      }
    }
    EXPECT_EQ(earned, TitlesOfResultFile(rec)) << "earned in the window exactly as in the result file";
  }
  // Each row one step below its threshold earns nothing, at the threshold its title alone.
  const auto rows = TitleRows(PlayerRecord{});
  for (size_t i = 0; i < rows.size(); ++i) {
    PlayerRecord rec;
    rec.*(kTitleRules[i].value) = rows[i].threshold - 1;
    EXPECT_TRUE(TitlesOfResultFile(rec).empty()) << i;
    EXPECT_EQ(TitleRows(rec)[i].remaining, 1) << i;
    rec.*(kTitleRules[i].value) = rows[i].threshold;
    EXPECT_EQ(TitlesOfResultFile(rec), rows[i].title) << i;
    EXPECT_TRUE(TitleRows(rec)[i].earned) << i;
  }
  EXPECT_EQ(rows[0].title, "【ﾌﾜﾌﾜﾏﾆｱ】");
  EXPECT_EQ(rows[8].title, "【黄金王ﾄﾞﾙﾒｸ】");
}

RunRecord FinishedRun(int32_t score, bool record, RunEnding ending = RunEnding::Died) {
  RunRecord r;
  r.date = "2026-12-0" + std::to_string(score % 9 + 1) + " 20:00";
  r.score = score;
  r.level = score % 40 + 1;
  r.daysUsed = 100 + score % 265;
  r.ending = ending;
  r.record = record;
  if (record) r.name = sj("ゆうしゃ");
  return r;
}

TEST(RecordsRows, TheHistoryNewestFirstAndTheChartOfTheLastFifty) {
  PlayerRecord rec;
  rec.hiscore = 123456;
  rec.name = sj("ザベル");
  std::vector<RunRecord> runs;
  for (int i = 0; i < 60; ++i) runs.push_back(FinishedRun(i * 1000 + 5, i % 11 == 0, static_cast<RunEnding>(i % 3)));
  runs[57].score = 1234567;
  const RecordsRows r = RecordsRowsOf(rec, runs);

  EXPECT_EQ(r.hiScore, 123456);
  EXPECT_EQ(r.hiScoreText, "12万3456");
  EXPECT_EQ(r.holder, "ザベル");

  ASSERT_EQ(r.history.size(), 60u);
  const RecordsRows::Run& newest = r.history.front();
  EXPECT_EQ(newest.cells, (std::array<std::string, 6>{runs[59].date, "5万9005", std::to_string(runs[59].level),
                                                        std::to_string(runs[59].daysUsed), EndingName(runs[59].ending), ""}));
  const RecordsRows::Run& record = r.history[60 - 1 - 55];  // run 55 made a record
  EXPECT_TRUE(record.record);
  EXPECT_EQ(record.cells[5], "★ゆうしゃ");
  EXPECT_EQ(record.cells[4], EndingName(runs[55].ending));
  EXPECT_EQ(r.history.back().cells[1], "5") << "the oldest last";

  ASSERT_EQ(r.chart.size(), 50u);
  EXPECT_EQ(r.chart.front(), (ChartBar{runs[10].score, runs[10].record})) << "the last 50 runs, oldest first";
  EXPECT_EQ(r.chart.back(), (ChartBar{runs[59].score, false}));
  EXPECT_EQ(r.chartTop, 1234567);
  EXPECT_EQ(r.chartTopText, "123万4567");
  EXPECT_EQ(r.chartBestText, "123万4567");
  EXPECT_EQ(r.chartCount, "最近50回");
}

// Fewer runs than the chart holds, none, or none above zero: the chart's height stands
// for at least 1 point, so that no bar divides by zero.
// Each run's seed, for the player to copy or start again from; runs kept before seeds
// were have none.
TEST(RecordsRows, EachRunsSeedAsTheRecordsWindowShowsIt) {
  RunRecord old{"2026-12-01 20:15", 100, 1, 10, RunEnding::Died, false, ""};
  RunRecord seeded = old;
  seeded.seed = 18446744073709551615ull;
  const RecordsRows r = RecordsRowsOf(PlayerRecord{}, {old, seeded});
  ASSERT_EQ(r.history.size(), 2u);
  EXPECT_EQ(r.history[0].seed, 18446744073709551615ull) << "newest first";
  EXPECT_EQ(r.history[0].seedText, "18446744073709551615");
  EXPECT_FALSE(r.history[1].seed);
  EXPECT_EQ(r.history[1].seedText, "");
}

TEST(RecordsRows, TheChartOfFewOrNoRuns) {
  const struct {
    std::vector<RunRecord> runs;
    size_t bars;
    int32_t top;
    const char* count;
    const char* best;
  } rows[] = {
      {{}, 0, 1, "最近0回", "0"},
      {{FinishedRun(0, false), FinishedRun(-30, false)}, 2, 1, "最近2回", "0"},
      {{FinishedRun(700, true), FinishedRun(300, false), FinishedRun(9, false)}, 3, 700, "最近3回", "700"},
  };
  for (const auto& row : rows) {
    const RecordsRows r = RecordsRowsOf(PlayerRecord{}, row.runs);
    EXPECT_EQ(r.chart.size(), row.bars);
    EXPECT_EQ(r.chartTop, row.top);
    EXPECT_EQ(r.chartCount, row.count);
    EXPECT_EQ(r.chartBestText, row.best);
    EXPECT_EQ(r.history.size(), row.runs.size());
  }
  EXPECT_EQ(RecordsRowsOf(PlayerRecord{}, {}).chartEmpty, "まだ終わったゲームがありません");
}

// One set of names for both windows.
TEST(RecordsRows, OneSetOfHeadingsAndColumns) {
  const RecordsRows r = RecordsRowsOf(PlayerRecord{}, {});
  EXPECT_EQ(r.titlesHeading, "称号");
  EXPECT_EQ(r.titleColumns, (std::array<std::string, 5>{"称号", "内容", "値", "条件", "状態"}));
  EXPECT_EQ(r.chartHeading, "最近の得点");
  EXPECT_EQ(r.chartName, "最近50回の得点");
  EXPECT_EQ(r.historyHeading, "これまでのゲーム（新しい順）");
  EXPECT_EQ(r.historyName, "これまでのゲーム");
  EXPECT_EQ(r.historyColumns, (std::array<std::string, 6>{"日時", "得点", "LV", "日数", "終わり方", "記録"}));
  EXPECT_EQ(RecordsFolderCaption(true), "ゲームのフォルダ：");
  EXPECT_EQ(RecordsFolderCaption(false), "記録のフォルダ：");
}

// The session's rows are those of the record in play and of its history: a finished
// run shows at once.
TEST(RecordsRows, TheSessionGivesTheRecordInPlayAndItsHistory) {
  test::GameFolder folder;
  test::FakeWindow window;
  test::ScriptedRandom random;
  Session session(folder.path(), window, random, Session::Hooks{{}, {}, {}, [] { return std::string("2026-01-02 03:04"); }});
  session.Start();
  session.state().tmy.hiscore = 4321;
  session.state().tmy.name = sj("テスト");
  EXPECT_EQ(session.Records().hiScoreText, "4321");
  EXPECT_EQ(session.Records().holder, "テスト");
  const size_t before = session.Records().history.size();
  session.Click(Ctl::re);
  session.AfterHandlers();
  session.state().tmy.hp = 0;
  random.Push(numbers::kRevivalOneIn, 1);  // no revival: the run ends
  session.Tick(Timer::Timer2);
  session.AfterHandlers();
  ASSERT_EQ(session.Records().history.size(), before + 1);
  EXPECT_EQ(session.Records().history.front().cells[0], "2026-01-02 03:04");
  EXPECT_EQ(session.Records().history.front().cells[4], EndingName(RunEnding::Died));
}

}  // namespace
}  // namespace zabel
