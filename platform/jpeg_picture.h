#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace platform {

// A JPEG picture read through libjpeg: the header at once, the pixels only
// when they are first asked for, and then kept.
class JpegPicture {
 public:
  // Reads the header from the JPEG bytes; raises Error when they do not
  // start a JPEG picture that libjpeg can read.
  explicit JpegPicture(QByteArray data);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Components() const { return components_; }  // colour components per pixel

  bool IsDecoded() const { return image_.has_value(); }

  // The pixels, decoded on the first call; raises Error when the picture's
  // data turn out to be corrupt.
  const QImage& Image() const;

 private:
  QByteArray data_;
  int width_ = 0;
  int height_ = 0;
  int components_ = 0;
  mutable std::optional<QImage> image_;  // decoded on demand
};

}  // namespace platform
