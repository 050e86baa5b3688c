#pragma once

#include <QFont>

// The fonts the windows ask for, by pixel height as their layouts were drawn.
// Where a face is missing, the next family in the list serves, so Chinese
// text always renders in a Song style face rather than as boxes.
namespace app {

// 宋体 (SimSun) or the closest installed Song/CJK face.
QFont SongFont(int pixel_size, bool bold = false);

// The number field's face: Sylfaen, else a serif face whose digits are as
// narrow.
QFont NumberFieldFont(int pixel_size);

}  // namespace app
