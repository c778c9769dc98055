#include "desktop/form/PictureImage.h"

#include <QPaintEvent>
#include <QPainter>

#include "desktop/base/Application.h"
#include "records/CodePage.h"
#include "records/FileError.h"
#include "records/TextReader.h"

namespace zabel::app {

PictureImage::PictureImage(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // A frame drawn again from what was kept is the same image: when it is the one on
  // the screen, the pacer paints nothing for it.
  pacer_->SetShown([this] { return shown_ != 0 && picture_.cacheKey() == shown_; });
}

namespace {

// The full path as the error box names it.
std::string PathText(const std::filesystem::path& path) {
  const std::string native = path.string();
  const std::string utf8 = QString::fromLocal8Bit(native.data(), static_cast<qsizetype>(native.size())).toStdString();
  std::string cp932;
  if (!TryToCp932(utf8, cp932)) cp932 = sj(utf8);
  return cp932;
}

}  // namespace

void PictureImage::Load(const std::filesystem::path& path) {
  // The bytes through the records layer's reader, which refuses a named pipe, a folder
  // or a device at once (a pipe would hold the toolkit's own open until a writer came),
  // then decoded from memory.
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const IoError& e) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);  // looks, never opens
    if (!ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) throw PictureError(e);
    throw PictureError(PathText(path));
  }
  QImage img = DecodePicture(bytes);
  if (img.isNull()) throw PictureError(PathText(path));
  picture_ = std::move(img);
  PictureChanged();
}

void PictureImage::SetStretch(bool on) {
  if (on == stretch_) return;
  stretch_ = on;
  PictureChanged();
}

void PictureImage::PictureChanged() {
  SurfaceChanged();
  update();
}

void PictureImage::SurfaceChanged() {
  shown_ = 0;
  const bool covers = !picture_.isNull() && !picture_.hasAlphaChannel() &&
                      (stretch_ || (picture_.width() >= width() && picture_.height() >= height()));
  setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void PictureImage::resizeEvent(QResizeEvent*) { PictureChanged(); }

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
  QImage& surface = Surface();
  ++framesDrawn_;
  // Drawn over the whole surface, the frame owes nothing to what the surface held:
  // one drawn before from the same source is the same picture.
  const bool whole = dest.contains(surface.rect());
  if (whole) {
    for (const Frame& f : frames_)
      if (f.source == source.cacheKey() && f.src == src && f.dest == dest && f.size == surface.size() &&
          f.format == surface.format()) {
        picture_ = f.image;  // of the surface's size and format: it covers as the surface did
        return;
      }
  }
  // The source rectangle as a picture of its own: what lies beyond the loaded
  // picture (or all of it, when none is loaded) is black.
  QImage piece(src.size(), QImage::Format_RGB32);
  piece.fill(Qt::black);
  if (!source.isNull()) {
    QPainter pp(&piece);
    pp.drawImage(QPoint(0, 0), source, src);
  }
  {
    QPainter p(&surface);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(dest, piece);
  }
  if (whole) {
    if (frames_.size() == kKeptFrames) frames_.erase(frames_.begin());
    frames_.push_back({source.cacheKey(), src, dest, surface.size(), surface.format(), picture_});
  }
  SurfaceChanged();
}

void PictureImage::FillBlack() {
  const QRect area(QPoint(0, 0), size());
  QImage& surface = Surface();
  ++framesDrawn_;
  if (area.contains(surface.rect())) {
    // All of it black: the same black as last time, when it has the same shape.
    if (black_.size() != surface.size() || black_.format() != surface.format()) {
      QPainter p(&surface);
      p.fillRect(area, Qt::black);
      p.end();
      black_ = picture_;
    } else {
      picture_ = black_;  // of the surface's size and format: it covers as the surface did
      return;
    }
  } else {
    QPainter p(&surface);
    p.fillRect(area, Qt::black);
  }
  SurfaceChanged();
}

void PictureImage::paintEvent(QPaintEvent* e) {
  shown_ = 0;
  if (picture_.isNull()) return;
  if (QRegion(rect()).subtracted(e->region()).isEmpty()) shown_ = picture_.cacheKey();
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The black frame is black wherever it lies: filled, not copied.
  if (!black_.isNull() && picture_.cacheKey() == black_.cacheKey())
    p.fillRect(stretch_ ? rect() : QRect(QPoint(0, 0), picture_.size()), Qt::black);
  else if (stretch_)
    p.drawImage(rect(), picture_);
  else
    p.drawImage(QPoint(0, 0), picture_);
}

}  // namespace zabel::app
