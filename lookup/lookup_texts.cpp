#include "lookup/lookup_texts.h"

#include "lookup/gbk_codec.h"

namespace lookup {
namespace {

// The sources are UTF-8; each text is converted once, on first use.
struct Texts {
  std::string level_low = Utf8ToGbk("当前搜索精度：低");
  std::string level_medium_low = Utf8ToGbk("当前搜索精度：中低");
  std::string level_medium = Utf8ToGbk("当前搜索精度：中");
  std::string level_medium_high = Utf8ToGbk("当前搜索精度：中高");
  std::string level_high = Utf8ToGbk("当前搜索精度：高");
  std::string heading_number = Utf8ToGbk("您所查的号码是：");
  std::string not_found_before = Utf8ToGbk("没有找到");
  std::string not_found_after = Utf8ToGbk("的记录。");
  std::string wrong_number_text =
      Utf8ToGbk("请正确输入您要查找号码，区号加电话号码（如：010543216789）");
  std::string wrong_number_caption = Utf8ToGbk("输入错误");
};

const Texts& GbkTexts() {
  static const Texts texts;
  return texts;
}

}  // namespace

const std::string& PrecisionLevelText(SearchPrecision precision) {
  const Texts& t = GbkTexts();
  if (precision >= 10) return t.level_high;
  switch (precision) {
    case 9:
      return t.level_medium_high;
    case 8:
      return t.level_medium;
    case 7:
      return t.level_medium_low;
    default:
      return t.level_low;
  }
}

std::string NumberHeadingLine(std::string_view typed) {
  return GbkTexts().heading_number + std::string(typed);
}

std::string NotFoundLine(std::string_view typed) {
  const Texts& t = GbkTexts();
  return t.not_found_before + std::string(typed) + t.not_found_after;
}

const std::string& WrongNumberText() { return GbkTexts().wrong_number_text; }
const std::string& WrongNumberCaption() { return GbkTexts().wrong_number_caption; }

}  // namespace lookup
