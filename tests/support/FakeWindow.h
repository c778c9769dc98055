// A recording fake of the main form: every call becomes one line of a transcript
// (texts converted to UTF-8 so that tests read like the game), and what it was last
// told (captions, gauges, enabled and visible, timers) is kept for the tests to read.
// The rules never read any of it back.
#pragma once
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/GameWindow.h"
#include "records/CodePage.h"
#include "records/FileError.h"

namespace zabel::test {

struct FakeGauge {
  int32_t max = 100;
  int32_t progress = 30;
  uint32_t bar = 0;
  uint32_t back = 0;
};

class FakeWindow : public GameWindow {
 public:
  FakeWindow() {
    for (Ctl c : {Ctl::re, Ctl::BitBtn1}) enabled[c] = true;
    for (Ctl c : {Ctl::bouken_b, Ctl::magic_b, Ctl::tokkun_b, Ctl::shop_b}) enabled[c] = false;
    for (Ctl c : {Ctl::bouken_b, Ctl::re, Ctl::magic_b, Ctl::shop_b, Ctl::BitBtn1}) visible[c] = true;
    visible[Ctl::tokkun_b] = false;
    visible[Ctl::entry_box] = false;
    gauges[Ctl::score_ll] = FakeGauge{9999, 30, colour::blue, 0xF2A400};
    timers[Timer::Timer3] = true;
    timers[Timer::Timer2] = false;
  }

  // --- configuration of the fake ---
  std::deque<Answer> answers;          // answers to AskYesNo, in order (Yes when empty)
  std::set<std::string> badPictures;   // pictures whose load throws PictureError
  std::string entryText = sj("？？？？");
  // Called inside AskYesNo, to run what the form's timers would do while it is open.
  std::function<void()> whileAsking;

  // --- what the fake saw ---
  std::vector<std::string> log;
  std::map<Ctl, std::string> captions;
  std::map<Ctl, FakeGauge> gauges;
  std::map<Ctl, bool> enabled;
  std::map<Ctl, bool> visible;
  std::map<Timer, bool> timers;
  uint32_t messageColour = colour::white;
  std::string picture;  // the picture cg shows
  bool stretch = false;
  std::vector<std::string> texts;   // ShowText calls, code page 932
  std::vector<std::string> errors;  // ShowError calls, code page 932

  void Clear() { log.clear(); texts.clear(); errors.clear(); }
  // The log lines that start with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  // --- GameWindow ---
  void ShowText(const std::string& text) override {
    texts.push_back(text);
    captions[Ctl::moji_l] = text;
    log.push_back("ShowText " + ToUtf8(text));
  }
  void PlayWave(const std::string& file) override { log.push_back("PlayWave " + file); }
  void LoadPicture(const std::string& file) override {
    log.push_back("LoadPicture " + file);
    if (badPictures.count(file)) throw PictureError("/game/cg/" + file);
    picture = file;
  }
  void LoadTitlePicture(const std::string& file) override {
    log.push_back("LoadTitlePicture " + file);
    if (badPictures.count(file)) throw PictureError("/game/cg/" + file);
  }
  void SetPictureStretch(bool on) override {
    stretch = on;
    log.push_back(std::string("Stretch ") + (on ? "1" : "0"));
  }
  void PaintTitleFrame(int r) override { log.push_back("PaintTitle " + std::to_string(r)); }
  void PaintBlackFrame() override { log.push_back("PaintBlack"); }
  void SetMessageColour(uint32_t c) override {
    messageColour = c;
    log.push_back("Colour " + Hex(c));
  }
  void SetCaption(Ctl label, const std::string& text) override {
    captions[label] = text;
    log.push_back(std::string("Caption ") + CtlName(label) + " " + ToUtf8(text));
  }
  void SetGaugeMax(Ctl g, int32_t max) override {
    FakeGauge& gauge = gauges[g];
    gauge.max = max;
    if (gauge.progress > max) gauge.progress = max;
    if (gauge.progress < 0) gauge.progress = 0;
    log.push_back(std::string("GaugeMax ") + CtlName(g) + " " + std::to_string(max));
  }
  void SetGaugeProgress(Ctl g, int32_t p) override {
    FakeGauge& gauge = gauges[g];
    gauge.progress = p < 0 ? 0 : (p > gauge.max ? gauge.max : p);
    log.push_back(std::string("GaugeProgress ") + CtlName(g) + " " + std::to_string(p));
  }
  void SetGaugeColours(Ctl g, uint32_t bar, uint32_t back) override {
    gauges[g].bar = bar;
    gauges[g].back = back;
    log.push_back(std::string("GaugeColours ") + CtlName(g) + " " + Hex(bar) + " " + Hex(back));
  }
  void SetEnabled(Ctl c, bool on) override {
    enabled[c] = on;
    log.push_back(std::string("Enabled ") + CtlName(c) + " " + (on ? "1" : "0"));
  }
  void SetVisible(Ctl c, bool on) override {
    visible[c] = on;
    log.push_back(std::string("Visible ") + CtlName(c) + " " + (on ? "1" : "0"));
  }
  void PlaceEntryBox() override { log.push_back("PlaceEntryBox"); }
  void SetTimerEnabled(Timer t, bool on) override {
    timers[t] = on;
    log.push_back(std::string(t == Timer::Timer2 ? "Timer2 " : "Timer3 ") + (on ? "1" : "0"));
  }
  Answer AskYesNo(const std::string& q) override {
    log.push_back("Ask " + ToUtf8(q));
    if (whileAsking) whileAsking();
    if (answers.empty()) return Answer::Yes;
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowMessage(const std::string& text) override { log.push_back("Message " + ToUtf8(text)); }
  void ShowError(const std::string& message) override {
    errors.push_back(message);
    log.push_back("Error " + ToUtf8(message));
  }
  std::string EntryText() const override { return entryText; }

  static std::string Hex(uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", c);
    return buf;
  }
};

}  // namespace zabel::test
