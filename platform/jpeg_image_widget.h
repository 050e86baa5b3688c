#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "platform/jpeg_picture.h"

namespace platform {

// A picture control for form data: given a JPEG file or resource through
// its "picture" property, it reads the header at once, takes the picture's
// size, and decodes the pixels when it is first painted. The picture is
// drawn stretched over the whole control.
class JpegImageWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString picture READ picture WRITE setPicture)

 public:
  explicit JpegImageWidget(QWidget* parent = nullptr);
  ~JpegImageWidget() override;

  QString picture() const { return path_; }
  // Raises Error when the file cannot be read or is no JPEG picture.
  void setPicture(const QString& path);

  // The picture, or null before one is set.
  const JpegPicture* jpeg() const { return jpeg_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString path_;
  std::unique_ptr<JpegPicture> jpeg_;
};

}  // namespace platform
