// The font library opened while the game starts: a library that can't be opened or lacks a
// function opens no font, with the reason as SDL's error, and the rest of it is safe to call.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/font_files.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/sdl_text.h"

namespace bs {
namespace {

TEST(FontLibrary, TheRunsLibraryOpensTheLatinFace) {
    const FontLibrary& ttf = Fonts();
    ASSERT_EQ(ttf.error, "");
    const FontFile file = FindFontFile(FamilyOf(FontFace::Latin), false, false);
    ASSERT_FALSE(file.path.empty());
    TTF_Font* font = ttf.OpenFontIndex(file.path.c_str(), 24, file.index);
    ASSERT_NE(font, nullptr) << SDL_GetError();
    EXPECT_TRUE(ttf.GlyphIsProvided32(font, 'A'));
    int w = 0, h = 0;
    EXPECT_EQ(ttf.SizeUTF8(font, "Brain", &w, &h), 0);
    EXPECT_GT(w, 24);
    ttf.CloseFont(font);
}

TEST(FontLibrary, AMissingOrIncompleteLibraryOpensNoFont) {
    struct Case {
        const char* soname;
        const char* why;
    };
    // SDL itself is there but is not the font library.
    for (const Case& c : {Case{"libbs-no-such-font-library.so.0", "can't be loaded"}, Case{"libSDL2-2.0.so.0", "lacks TTF_OpenFontIndex"}}) {
        SCOPED_TRACE(c.soname);
        const FontLibrary ttf = OpenFontLibrary(c.soname);
        EXPECT_NE(ttf.error.find(c.soname), std::string::npos) << ttf.error;
        EXPECT_NE(ttf.error.find(c.why), std::string::npos) << ttf.error;
        ASSERT_TRUE(ttf.OpenFontIndex);
        SDL_ClearError();
        EXPECT_EQ(ttf.OpenFontIndex("/usr/share/fonts/any.ttf", 24, 0), nullptr);
        EXPECT_EQ(std::string(SDL_GetError()), "SDL_ttf isn't loaded");
        // A face remembered as missing is still closed and measured.
        ttf.CloseFont(nullptr);
        int w = 7, h = 7;
        EXPECT_NE(ttf.SizeUTF8(nullptr, "A", &w, &h), 0);
        EXPECT_EQ(w, 0);
        EXPECT_FALSE(ttf.GlyphIsProvided32(nullptr, 'A'));
        EXPECT_EQ(ttf.RenderUTF8_Blended(nullptr, "A", SDL_Color{0, 0, 0, 255}), nullptr);
    }
}

}  // namespace
}  // namespace bs
