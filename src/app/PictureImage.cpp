/*
 * Keeps one QImage that serves both as the picture shown and as the canvas for drawing. Loading
 * replaces it, the drawing methods paint into it through Surface, and paintEvent puts it on
 * screen. Each change ends in update(), which only asks for a repaint, so several in a row can
 * share one.
 */
#include "app/PictureImage.h"

#include <QPainter>

#include "records/CodePage.h"
#include "records/FileError.h"

namespace zabel::app {

PictureImage::PictureImage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void PictureImage::Load(const std::filesystem::path& path) {
  // Loading into a local leaves picture_ untouched until the file has proved readable.
  QImage img;
  const std::string native = path.string();
  if (!img.load(QString::fromLocal8Bit(native.data(), static_cast<qsizetype>(native.size())))) {
    const std::string utf8 = QString::fromLocal8Bit(native.data()).toStdString();
    std::string cp932;
    // Used when the strict conversion reports failure, so the error still carries a path.
    if (!TryToCp932(utf8, cp932)) cp932 = sj(utf8);
    throw PictureError(cp932);
  }
  picture_ = std::move(img);
  update();
}

void PictureImage::SetStretch(bool on) {
  if (on == stretch_) return;
  stretch_ = on;
  update();
}

// Makes the picture paintable on demand. QPainter cannot draw on indexed images, so formats other
// than the two accepted here are converted. A fresh surface takes the control's size at that
// moment and does not grow with it later.
QImage& PictureImage::Surface() {
  if (picture_.isNull()) {
    picture_ = QImage(size(), QImage::Format_RGB32);
    picture_.fill(Qt::white);
  } else if (picture_.format() != QImage::Format_RGB32 && picture_.format() != QImage::Format_ARGB32) {
    picture_ = picture_.convertToFormat(QImage::Format_RGB32);
  }
  return picture_;
}

void PictureImage::CopyScaled(const QImage& source, const QRect& src, const QRect& dest) {
  // The source rectangle as a picture of its own: what lies beyond the loaded
  // picture (or all of it, when none is loaded) is black.
  QImage piece(src.size(), QImage::Format_RGB32);
  piece.fill(Qt::black);
  if (!source.isNull()) {
    QPainter pp(&piece);
    pp.drawImage(QPoint(0, 0), source, src);
  }
  // By now the piece is complete, so source may even be this control's own picture.
  QPainter p(&Surface());
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(dest, piece);
  update();
}

void PictureImage::FillBlack() {
  QPainter p(&Surface());
  p.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
  update();
}

void PictureImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (stretch_)
    p.drawImage(rect(), picture_);
  else
    p.drawImage(QPoint(0, 0), picture_);
}

}  // namespace zabel::app
