#include "app/window_fonts.h"

#include <QStringList>

namespace app {
namespace {

QFont PixelFont(const QStringList& families, int pixel_size, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont SongFont(int pixel_size, bool bold) {
  return PixelFont({QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")},
                   pixel_size, bold);
}

QFont NumberFieldFont(int pixel_size) {
  // The fallback's digits must be as narrow as Sylfaen's, so that twelve of
  // them fit the field; Noto Serif CJK's do, and its Chinese matches too.
  return PixelFont({QStringLiteral("Sylfaen"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("DejaVu Serif")},
                   pixel_size, false);
}

}  // namespace app
