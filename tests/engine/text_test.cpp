// The fonts text comes from: DejaVu Sans, and for what it lacks an installed face that
// has it (scripts/install-deps brings one with Chinese, Japanese and Korean).
#include "engine/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using eng::Fonts;

TEST(Fonts, CharactersDejaVuSansLacksComeFromAnInstalledFaceThatHasThem) {
  for (bool bold : {false, true}) {
    SCOPED_TRACE(bold);
    EXPECT_TRUE(Fonts::For(U'W', bold).main);
    EXPECT_TRUE(Fonts::For(U'\u263A', bold).main) << "DejaVu Sans has the smiling face";
    EXPECT_EQ(&Fonts::For(U'\u263A', bold), &Fonts::Main(bold));
    for (char32_t c : {U'\u5C0F', U'\u304D', U'\uD55C'}) {  // Chinese, Japanese kana, Korean
      const eng::FontFace& f = Fonts::For(c, bold);
      EXPECT_FALSE(f.main) << static_cast<unsigned>(c);
      EXPECT_TRUE(std::filesystem::exists(f.path)) << f.path;
    }
    EXPECT_TRUE(Fonts::For(U'\u0378', bold).main) << "no font has it: the main face's mark";
  }
}

TEST(Fonts, NextReadsOneCharacterAndStepsOverABadByte) {
  struct Case {
    std::string bytes;
    char32_t c;
    std::size_t length;
  } cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA8", U'\u00E8', 2},
      {"\xE5\xB0\x8F", U'\u5C0F', 3},
      {"\xF0\x9F\x8E\xB5", U'\U0001F3B5', 4},
      {"\xE5\xB0", 0xFFFD, 1},  // cut short
      {"\x80", 0xFFFD, 1},      // a tail byte alone
  };
  for (const Case& c : cases) {
    const char* p = c.bytes.data();
    EXPECT_EQ(Fonts::Next(p, c.bytes.data() + c.bytes.size()), c.c) << c.bytes;
    EXPECT_EQ(static_cast<std::size_t>(p - c.bytes.data()), c.length) << c.bytes;
  }
}

}  // namespace
