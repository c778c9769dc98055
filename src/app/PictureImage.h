// An image control: shows one picture, at its own size from the top-left corner, or
// stretched to the control without smoothing (pixel art stays crisp). It also has a
// drawing surface, which is the picture itself (a fresh one of the control's size when
// no picture was loaded yet): the title animation paints on it.
#pragma once
#include <QImage>
#include <QRect>
#include <QWidget>
#include <filesystem>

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

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage& Surface();

  QImage picture_;
  bool stretch_ = false;
};

}  // namespace zabel::app
