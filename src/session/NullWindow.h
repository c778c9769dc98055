// A window that does nothing: every order is dropped, every question is answered Yes,
// every text is empty. The headless player's window and the tests' windows derive from
// it and override only the calls they watch.
#pragma once
#include <cstdint>
#include <string>

#include "game/GameWindow.h"

namespace zabel {

class NullWindow : public GameWindow {
 public:
  void ShowText(const std::string&) override {}
  void PlayWave(const std::string&) override {}
  void LoadPicture(const std::string&) override {}
  void LoadTitlePicture(const std::string&) override {}
  void SetPictureStretch(bool) override {}
  void PaintTitleFrame(int) override {}
  void PaintBlackFrame() override {}
  void SetMessageColour(uint32_t) override {}
  void SetCaption(Ctl, const std::string&) override {}
  void SetGaugeMax(Ctl, int32_t) override {}
  void SetGaugeProgress(Ctl, int32_t) override {}
  void SetGaugeColours(Ctl, uint32_t, uint32_t) override {}
  void SetEnabled(Ctl, bool) override {}
  void SetVisible(Ctl, bool) override {}
  void PlaceEntryBox() override {}
  void SetTimerEnabled(Timer, bool) override {}
  Answer AskYesNo(const std::string&) override { return Answer::Yes; }
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
  std::string EntryText() const override { return {}; }
};

}  // namespace zabel
