// The main of the test programs that run the real window (the window tests and the
// whole-game tests): headless, on Qt's offscreen platform and SDL's dummy audio, with
// the application set up exactly as the game sets it up.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "desktop/base/Application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  zabel::app::SetUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
