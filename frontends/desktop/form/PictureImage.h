// An image control: shows one picture, at its own size from the top-left corner, or
// stretched to the control without smoothing (pixel art stays crisp). It also has a
// drawing surface, which is the picture itself (a fresh one of the control's size when
// no picture was loaded yet): the title animation paints on it.
//
// The title animation draws the same few frames 200 times a second. A frame that
// covers the whole surface is kept once drawn, and drawn again from what was kept: the
// 8-bit picture is converted and scaled once per frame, not once per tick.
#pragma once
#include <QImage>
#include <QRect>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/form/FramePacer.h"

namespace zabel::app {

class PictureImage : public QWidget {
  Q_OBJECT

 public:
  explicit PictureImage(QWidget* parent = nullptr);

  // Replaces the picture with the bitmap file at `path`. Throws zabel::PictureError
  // with the full path when the file cannot be loaded; the old picture then stays.
  void Load(const std::filesystem::path& path);
  void SetStretch(bool on);
  bool Stretch() const { return stretch_; }
  const QImage& Picture() const { return picture_; }

  // Copies `source` (src rectangle, beyond the source black) scaled onto the surface
  // at `dest`, clipped to the surface.
  void CopyScaled(const QImage& source, const QRect& src, const QRect& dest);
  // Paints the whole control's rectangle of the surface black.
  void FillBlack();
  // CopyScaled and FillBlack only draw on the surface: the caller shows it with
  // ShowFrame, or update(). They ask for no paint of their own.
  // Shows what the surface holds at the screen's next refresh: of frames drawn faster
  // than the screen refreshes, the latest is painted, at most once per refresh.
  void ShowFrame() { pacer_->Request(); }
  bool FrameWaiting() const { return pacer_->Waiting(); }
  const FramePacer& Pacer() const { return *pacer_; }
  // How many frames CopyScaled and FillBlack drew on the surface.
  long FramesDrawn() const { return framesDrawn_; }

  // How many whole-surface frames are kept: the title's three.
  static constexpr size_t kKeptFrames = 3;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  // A frame CopyScaled drew over the whole surface, and what it was drawn from.
  struct Frame {
    qint64 source = 0;  // QImage::cacheKey of the source: it changes when the source does
    QRect src, dest;
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    QImage image;
  };

  QImage& Surface();
  // The picture changed: SurfaceChanged, and a paint asked for.
  void PictureChanged();
  // Whether the picture covers the control with opaque pixels: nothing beneath need
  // paint then.
  void SurfaceChanged();

  QImage picture_;
  bool stretch_ = false;
  std::vector<Frame> frames_;  // oldest first
  QImage black_;               // the last whole black surface
  long framesDrawn_ = 0;
  FramePacer* pacer_ = new FramePacer(this);
  // QImage::cacheKey of the picture a paint last put on the whole control, 0 when
  // the screen may show anything else (a partial paint, a change of the surface).
  qint64 shown_ = 0;
};

}  // namespace zabel::app
