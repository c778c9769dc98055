// The calls between the browser edition's form and the page. Every function here is
// a thin call into the page's scripts (window.Zabel, frontends/web/site/*.js); texts cross as
// UTF-8, captions as the tokens of Tokens() below.
#pragma once
#include <cstdint>
#include <string>

#include "session/MessageLog.h"
#include "session/RecordsRows.h"

namespace zabel::web {

// The page's answers to a box. None while the box is still open.
enum class BoxAnswer : int { None = -1, Yes = 0, No = 1, Closed = 2, Ok = 3 };
enum class BoxKind : int { Confirm = 0, Message = 1, Error = 2 };

// Events the page queues for the form, in the order they happened.
constexpr int kNoEvent = -1;
constexpr int kCloseEvent = 1000;   // the page is being hidden or left
constexpr int kImportEvent = 1002;  // the page has put files to import under /import
constexpr int kSeedEvent = 1003;    // a run from a seed the player gave (WebForm::QueueSeed)
constexpr int kPlayEvent = 1004;    // a replay to play (WebForm::QueuePlayback)
constexpr int kDrainEvent = 1005;   // the session's gate or its playback has a step to run

namespace js {
void SetCaption(int ctl, const std::string& tokens);
// A caption changed; the page fetches its tokens (zabel_caption_tokens) when it paints
// the label. For the score label while the refresh runs: the page paints it at most ten
// times a second, so the tokens of the other changes are never made.
void CaptionChanged(int ctl);
// The width of a gauge in the page's pixels.
double GaugeWidth(int ctl);
void SetMessageColour(uint32_t colour);
void SetGauge(int ctl, int32_t max, int32_t progress);
void SetGaugeColours(int ctl, uint32_t bar, uint32_t back);
void SetEnabled(int ctl, bool on);
void SetVisible(int ctl, bool on);
void PlaceEntryBox();
// Loads a picture from the game folder into cg (0) or bak (1); false when it cannot.
bool LoadPicture(int target, const std::string& path);
void SetStretch(bool on);
void TitleFrame(int r);
void BlackFrame();
// Queues a sound; its number, or 0 when the file cannot be played.
int PlayWave(const std::string& path);
void OpenBox(BoxKind kind, const std::string& utf8);
BoxAnswer BoxAnswered();
std::string EntryText();
// A message has been shown whole: its text, for the page's live region; an open log
// panel draws the session's entries it has not drawn yet.
void MessageShown(const std::string& utf8);
// A new run began: the session's log is empty, and so is an open log panel.
void RunStarted();
// Whether the page's switch asks for reduced flashing now (the page tells each change
// with zabel_set_reduced_flashing).
bool ReducedFlashing();
int NextEvent();
// Sleeps through Asyncify: the page runs meanwhile, the form does not.
void Sleep(double ms);
// A box's wait: as Sleep, but the page ends it early when the box is answered.
void Wait(double ms, bool forBox = true);
// A turn of the form's loop has ended: the page calls the next (zabel_pump) in `ms`,
// or at once when an event comes.
void PumpDone(double ms);
double Now();
// Writes the record files that changed since the last call into the browser's store.
void PersistRecords();
// Hands the page the address of the words it reads without a call: the form is busy,
// the ticks of timer 2 and of timer 3, the reveal's waits asked, the clicks handled.
void ShareState();
// The form is idle (0) or inside a handler (1): the page may call in only when idle.
// Kept in memory that the page reads; no call crosses.
void SetBusy(bool busy);
// Queues an event as the page does.
void QueueEvent(int event);
// The imported files are in the game folder: the page stores them and starts afresh.
void ImportDone();
// A playback began (true) or ended.
void PlaybackChanged(bool on);
// The 10 ms refresh runs (the page paces the score label's paints meanwhile).
void SetRefreshRunning(bool on);
// A timer ticked (2 or 3): counted in memory that the page reads.
void Ticked(int timer);
// A click reached its control's handler (one turn of the game's): counted in memory
// that the page reads (its tests count the turns by it, whatever days a turn took).
void ClickHandled();
// The reveal asked for a wait of `ms`, before the pacing of the page's clock: counted
// and summed in memory that the page reads (its tests hold the message speed against
// these, not against the time that passed).
void WaitAsked(int ms);
}  // namespace js

// A caption as the page lays it out: one token per character as the label wraps it,
// each a kind letter (B blank, L line break, T two-byte, O one-byte) and its text as
// drawn, the tokens separated by U+001F.
std::string Tokens(const std::string& cp932);

// A UTF-8 text as a JSON string: quotes and backslashes escaped, control characters
// as \u00XX.
std::string JsonQuoted(const std::string& utf8);

// The entries of the session's log numbered after `after` (MessageLog::Added), as JSON
// for the page's log panel: {"first": the number of the log's first entry, "entries":
// [{n, day, dayText, text, colour, picture, path}]}, text UTF-8 with "\n" line breaks,
// path the picture's file under `cgDir`.
std::string LogJson(const MessageLog& log, uint64_t after, const std::string& cgDir);

// The records window's rows as JSON for the page's records panel: the same names as
// RecordsRows, colours as numbers 0xRRGGBB.
std::string RecordsJson(const RecordsRows& rows);

}  // namespace zabel::web
