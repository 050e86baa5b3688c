#include "platform/gbk_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FromGbk, DecodesCodePage936AndDropsOnlyALoneLeadByteAtTheEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    QString text;
  } cases[] = {
      {"ASCII", "0755-1234567", "0755-1234567"},
      {"double-byte", "2.20 \xD5\xFD\xCA\xBD\xB0\xE6", "2.20 正式版"},
      {"user-defined area to private use", "\xAA\xA1\xFE\xFE", QString::fromUtf16(u"\uE000\uE4C5")},
      {"cut after a lead byte", "\xB1\xB1\xBE\xA9\xCA", "北京"},
      {"cut after the only byte", "\xD5", ""},
      {"second byte in the lead range is kept", "\xB0\xA1", "啊"},
      {"lead byte after pairs that look like leads", "\x81\x81\x81", QString::fromUtf16(u"\u4E96")},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FromGbk(c.bytes), c.text) << c.name;
}

TEST(ToGbk, EncodesCodePage936AndMarksWhatItLacks) {
  struct Case {
    QString text;
    std::string bytes;
  } cases[] = {
      {"2.20 正式版", "2.20 \xD5\xFD\xCA\xBD\xB0\xE6"},
      {QString::fromUtf16(u"\uE000"), "\xAA\xA1"},
      {"a\u0E01z", "a?z"},  // Thai: not in code page 936
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ToGbk(c.text), c.bytes) << c.text.toStdString();
}

TEST(GbkLength, CountsBytesNotCharacters) {
  EXPECT_EQ(platform::GbkLength("075512345678"), 12);
  EXPECT_EQ(platform::GbkLength("正式版"), 6);
  EXPECT_EQ(platform::GbkLength("0755正式"), 8);
}

}  // namespace
