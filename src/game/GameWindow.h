// The seam between the rules and the window: everything the rules ask of the main
// form, and nothing else. It runs one way: the rules give orders and keep every fact
// of the game in GameState; they ask the window only for what the player supplies
// (the answer to a question, the typed name). The main form implements it over its
// widgets; tests use a recording fake. Texts are code page 932 bytes; colours are toolkit colour values
// (red in the low byte, blue in the high byte).
#pragma once
#include <cstdint>
#include <string>

namespace zabel {

// The controls of the main form that the rules drive, by their form names.
enum class Ctl {
  moji_l,     // label: the message label (moji, 文字: the letters), where every message is revealed
  state_l,    // label: the status panel (state: the hero's numbers)
  cg,         // image: the main picture (the title, then each event's picture)
  stage_l,    // label: the name of the current map (stage), over the bottom of cg
  score_l,    // label: the score of the running game
  hi_l,       // label: the high score and its holder
  score_ll,   // gauge: the score bar
  time_l,     // label: the days left to live (time), over the bottom of cg
  hp_l,       // gauge: the HP bar beside the status panel's HP line
  mp_l,       // gauge: the MP bar beside the MP line
  bak,        // hidden image: holds the title picture for the title animation (bak: back)
  bouken_b,   // button: the adventure turn (bouken, 冒険: adventure)
  re,         // button: restart a game (re: ＲｅＳＴＡＲＴ)
  magic_b,    // button: heal by magic (魔法)
  entry_box,  // group box: the new-record box, over the picture (entry: the name entry)
  tokkun_b,   // button: training (tokkun, 特訓), shown only now and then
  shop_b,     // button: shopping (ショッピング), beneath tokkun_b
  BitBtn1,    // button below the window, reached only by Tab: the record reset (toolkit default name)
  Label10,    // label in entry_box: the heading "新記録達成！！！" (toolkit default name)
  Label12,    // label in entry_box: the prompt "ENTRY YOUR NAME！！" (toolkit default name)
  entry_l,    // edit in entry_box: the name typed for the new record
  Label1,     // label in entry_box: a credit line (toolkit default name)
  Button3,    // button in entry_box: TIPS, how the score is counted (toolkit default name)
  Button2,    // button in entry_box: OK, stores the new record (toolkit default name)
  Label13,    // label in entry_box: the ranking invitation (toolkit default name)
};
const char* CtlName(Ctl c);

enum class Timer { Timer2, Timer3 };

// How a yes/no question was answered. Closed is the dialog's own close box.
enum class Answer { Yes, No, Closed };

namespace colour {
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t red = 0x0000FF;
constexpr uint32_t aqua = 0xFFFF00;
constexpr uint32_t yellow = 0x00FFFF;
constexpr uint32_t blue = 0xFF0000;
}  // namespace colour

class GameWindow {
 public:
  virtual ~GameWindow() = default;

  // Reveals `text` in moji_l two bytes at a time and returns when the whole text is
  // shown and the closing pause is over; no other event is handled meanwhile.
  virtual void ShowText(const std::string& text) = 0;
  // Queues the sound dat/<file> on channel 0 and returns at once; never fails.
  virtual void PlayWave(const std::string& file) = 0;
  // Loads cg/<file> into the main image cg. Throws PictureError when it cannot.
  virtual void LoadPicture(const std::string& file) = 0;
  // Loads cg/<file> into the hidden image bak. Throws PictureError when it cannot.
  virtual void LoadTitlePicture(const std::string& file) = 0;
  // From now on every picture of cg is stretched to 273 x 200.
  virtual void SetPictureStretch(bool on) = 0;
  // Title animation: copies the title picture onto cg at destination rectangle r
  // (0, 1 or 2), or paints cg black; either reaches the screen at its next refresh.
  virtual void PaintTitleFrame(int r) = 0;
  virtual void PaintBlackFrame() = 0;

  // The font colour of the message label moji_l.
  virtual void SetMessageColour(uint32_t colour) = 0;
  // Sets a label's caption (state_l, stage_l, time_l, score_l, hi_l, moji_l) at once.
  virtual void SetCaption(Ctl label, const std::string& text) = 0;
  // Gauges (hp_l, mp_l, score_ll). Setting the progress clamps it to 0..maximum;
  // setting the maximum clamps the progress already set.
  virtual void SetGaugeMax(Ctl gauge, int32_t max) = 0;
  virtual void SetGaugeProgress(Ctl gauge, int32_t progress) = 0;
  virtual void SetGaugeColours(Ctl gauge, uint32_t bar, uint32_t back) = 0;

  virtual void SetEnabled(Ctl control, bool enabled) = 0;
  virtual void SetVisible(Ctl control, bool visible) = 0;
  // Places the new-record box at the top-left corner of the window.
  virtual void PlaceEntryBox() = 0;
  virtual void SetTimerEnabled(Timer timer, bool enabled) = 0;

  // The modal confirmation box: caption "確認", question icon, "はい(&Y)" (default)
  // and "いいえ(&N)" (Escape). Timers keep ticking while it is open.
  virtual Answer AskYesNo(const std::string& question) = 0;
  // The plain modal message box with OK, captioned with the application title.
  virtual void ShowMessage(const std::string& text) = 0;
  // The error box (error icon, application title, OK) for an error message; the
  // window adds the full stop of ErrorBoxText itself.
  virtual void ShowError(const std::string& message) = 0;
  // The text of the name edit entry_l.
  virtual std::string EntryText() const = 0;
};

}  // namespace zabel
