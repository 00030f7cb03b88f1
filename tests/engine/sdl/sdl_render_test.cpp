// The headless SDL renderer, read back pixel by pixel: sprites, z order through the engine,
// nine-slice corners, placeholders, texts of every script, and the caches.
#include <cmath>
#include <functional>

#include "engine/backend/sdl/font_files.h"
#include "engine/backend/sdl/image_library.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/backend/sdl/sdl_text.h"
#include "engine/core/scene_object.h"
#include "engine/imgui/gui.h"
#include "engine/l10n/localization.h"
#include "engine/render/camera.h"
#include "engine/render/kit_sprite.h"
#include "tests/engine/sdl/sdl_fixture.h"
#include "tests/support/engine_fixture.h"

namespace bs {
namespace {

// Two colours side by side show which way round the picture was drawn.
const char* kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect x="0" y="0" width="50" height="100" fill="#ff0000"/><rect x="50" y="0" width="50" height="100" fill="#0000ff"/></svg>)";
const char* kWhite = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect x="0" y="0" width="100" height="100" fill="#ffffff"/></svg>)";
// The same colour twice, for reading and for drawing: 0x14, 0x1e, 0x28 are 20, 30, 40. Change both
// together, or every check of the background fails.
const Rgba kClear{20, 30, 40, 255};
const Color kClearColor = Color::Hex(0x141e28);

// Corners run clockwise from the top left, with y pointing down. DrawSprite pins the picture's own
// corners to them in this order, so the order alone decides how the picture is turned or mirrored.
void Square(Vec2 corners[4], float x0, float y0, float x1, float y1) {
    corners[0] = {x0, y0};
    corners[1] = {x1, y0};
    corners[2] = {x1, y1};
    corners[3] = {x0, y1};
}

using SdlRender = SdlHeadlessTest;

// A text drawn through the GUI pass, which a test can change without touching a sprite.
class Caption : public Component {
    BS_COMPONENT(Caption, Component)
public:
    std::string text = "Hello";
    void OnGUI() override { GUI::Label({10, 150, 200, 40}, text, style); }
    GuiStyle style;
};
BS_REGISTER_COMPONENT(Caption);
void Caption::DescribeFields(TypeBuilder<Caption>&) {}

TEST_F(SdlRender, SpriteCornersPlaceAndFlipTheImage) {
    SpriteCollection* c = MakeCollection("halves", {{"halves", kHalves}});
    struct Case {
        const char* name;
        bool flipped;
    };
    for (const Case& k : {Case{"as drawn", false}, Case{"mirrored by its corners", true}}) {
        SCOPED_TRACE(k.name);
        renderer->BeginFrame(kClearColor);
        SpriteDrawCmd cmd;
        cmd.collection = c;
        cmd.spriteIndex = 0;
        Square(cmd.corners, 100, 50, 200, 150);
        // Swapping left and right in both the top and the bottom pair puts the picture's left edge
        // at x 200, so its red half is then found at 180 and not at 120.
        if (k.flipped) {
            std::swap(cmd.corners[0], cmd.corners[1]);
            std::swap(cmd.corners[2], cmd.corners[3]);
        }
        renderer->DrawSprite(cmd);
        renderer->EndFrame();
        const Frame f = Read();
        const Rgba left = f.At(120, 100), right = f.At(180, 100);
        EXPECT_TRUE(Near(left, k.flipped ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 255})) << left.r << "," << left.g << "," << left.b;
        EXPECT_TRUE(Near(right, k.flipped ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}));
        // Three points 10 px outside the square that spans 100 to 200 across and 50 to 150 down.
        EXPECT_TRUE(Near(f.At(90, 100), kClear));
        EXPECT_TRUE(Near(f.At(210, 100), kClear));
        EXPECT_TRUE(Near(f.At(150, 40), kClear));
    }
}

TEST_F(SdlRender, ColourModulatesTheImageAndItsAlphaLetsTheBackgroundThrough) {
    // An opaque picture, as a sprite and as a texture, solid and half faded, in turns: each draw
    // is as its own colour says, whatever the draw before it.
    SpriteCollection* c = MakeCollection("white", {{"white", kWhite}});
    // Reads the sprite's own file, so both ways of drawing start from the same white picture and
    // must give the same colour.
    Texture texture;
    texture.path = c->sprites[0].path;
    texture.width = texture.height = 100;
    // White times the tint is the tint itself. At alpha 0.5 it is averaged with the background:
    // red (64 + 20) / 2 = 42, green (192 + 30) / 2 = 111, blue (96 + 40) / 2 = 68.
    const Rgba solid{0x40, 0xc0, 0x60, 255}, half{(0x40 + 20) / 2, (0xc0 + 30) / 2, (0x60 + 40) / 2, 255};
    // The second round puts a solid draw after a faded one, so a blend or alpha setting left
    // behind by the earlier draw would show.
    for (int round = 0; round < 2; ++round)
        for (float alpha : {1.0f, 0.5f}) {
            Color colour = Color::Hex(0x40c060);
            colour.a = alpha;
            renderer->BeginFrame(kClearColor);
            SpriteDrawCmd cmd;
            cmd.collection = c;
            cmd.spriteIndex = 0;
            cmd.color = colour;
            Square(cmd.corners, 10, 10, 60, 60);
            renderer->DrawSprite(cmd);
            TextureDrawCmd t;
            t.texture = &texture;
            t.rect = {100, 10, 50, 50};
            t.tint = colour;
            renderer->DrawTexture(t);
            renderer->EndFrame();
            const Frame f = Read();
            // Faded and solid green are 81 apart, so the usual tolerance of 40 would accept an
            // alpha that is wrong by almost half the difference.
            EXPECT_TRUE(Near(f.At(35, 35), alpha < 1 ? half : solid, 8)) << "sprite at alpha " << alpha;
            EXPECT_TRUE(Near(f.At(125, 35), alpha < 1 ? half : solid, 8)) << "texture at alpha " << alpha;
        }
}

TEST_F(SdlRender, MissingSpriteAndTextureDrawThePlaceholder) {
    renderer->BeginFrame(kClearColor);
    SpriteDrawCmd sprite;
    // No collection and an index of -1; the texture command below likewise has no texture set.
    sprite.spriteIndex = -1;
    Square(sprite.corners, 20, 20, 100, 100);
    renderer->DrawSprite(sprite);
    TextureDrawCmd texture;
    texture.rect = {200, 20, 80, 80};
    renderer->DrawTexture(texture);
    renderer->EndFrame();
    const Frame f = Read();
    for (Vec2 centre : {Vec2{60, 60}, Vec2{240, 60}}) {
        const Rgba p = f.At(static_cast<int>(centre.x), static_cast<int>(centre.y));
        // Strong red and blue with little green: ranges, so that the exact shade may vary, yet the
        // background with its red of 20 cannot pass.
        EXPECT_GT(p.r, 180);
        EXPECT_LT(p.g, 120);
        EXPECT_GT(p.b, 160);
    }
    // Rounded: the very corner stays clear.
    EXPECT_TRUE(Near(f.At(21, 21), kClear));
}

TEST_F(SdlRender, NearerSpriteWinsThroughTheEngineLoop) {
    SpriteCollection* c = MakeCollection("colours", {{"red", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="#ff0000"/></svg>)"},
                                                     {"blue", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="#0000ff"/></svg>)"}});
    Engine::Init(sdl->Get());
    SceneObject* cam = CreateSceneObject("camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->backgroundColor = kClearColor;
    // The blue one is created first but stands nearer (smaller z).
    SceneObject* near = CreateSceneObject("near");
    // A unit is 20 px on this 200 px high frame, so this sprite covers x 154 to 174 and the far
    // one 146 to 166. The centre at 160 lies in both, and the point 10 px to its left only in the
    // far one.
    near->localPosition = {0.2f, 0, -1};
    near->AddComponent<KitSprite>()->SetSprite(c, "blue");
    SceneObject* far = CreateSceneObject("far");
    far->localPosition = {-0.2f, 0, 1};
    far->AddComponent<KitSprite>()->SetSprite(c, "red");
    Engine::RunFrame();
    Engine::RunFrame();
    const Frame f = Read();
    const int cx = f.width / 2, cy = f.height / 2;
    EXPECT_TRUE(Near(f.At(cx, cy), {0, 0, 255, 255})) << "the overlap shows the nearer sprite";
    EXPECT_TRUE(Near(f.At(cx - static_cast<int>(f.height * 0.05f), cy), {255, 0, 0, 255})) << "the far sprite shows beside it";
    Engine::Shutdown();
}

TEST_F(SdlRender, UnchangedFramesAreSkippedAndAChangeOrAnExposeDrawsAgain) {
    SpriteCollection* c = MakeCollection("red", {{"red", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="#ff0000"/></svg>)"}});
    Engine::Init(sdl->Get());
    SceneObject* cam = CreateSceneObject("camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->backgroundColor = kClearColor;
    SceneObject* box = CreateSceneObject("box");
    box->AddComponent<KitSprite>()->SetSprite(c, "red");
    Caption* caption = CreateSceneObject("caption")->AddComponent<Caption>();
    // Gets the first draws out of the way before counting, so that the steady step starts from a
    // frame already on screen.
    Engine::RunFrame();
    Engine::RunFrame();
    uint64_t drawn = renderer->FramesDrawn();
    // Each step: what happens, then how many frames of the next 20 are drawn.
    struct Step {
        const char* name;
        std::function<void()> change;
        uint64_t frames;
    };
    // The steps run in order on one scene and their changes stay: the screenshot further down
    // relies on the sprite having been moved. Each change may cost one drawn frame, and the other
    // 19 must be skipped.
    const Step steps[] = {
        {"a steady scene", [] {}, 0},
        {"a sprite moved", [&] { box->localPosition = {3, 0, 0}; }, 1},
        {"a text changed", [&] { caption->text = "Bye"; }, 1},
        {"the window exposed", [] {
             // Nothing in the scene changes in this step, so only the event, sent through SDL's
             // own queue, can cause the draw.
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&e);
         }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        for (int i = 0; i < 20; ++i) Engine::RunFrame();
        EXPECT_EQ(renderer->FramesDrawn() - drawn, step.frames);
        // The count only grows, so each step is measured from where the one before it ended.
        drawn = renderer->FramesDrawn();
    }
    // The screenshot after the skipped frames is the moved sprite's frame.
    const std::string path = TempFile("after_skips.png");
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    SDL_Surface* png = Images().Load(path.c_str());
    ASSERT_TRUE(png);
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, which lets
    // the lambda below index them directly.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    auto at = [&](int x, int y) {
        // Rows are found by pitch, the row length in bytes, because a surface may pad its rows
        // beyond width times 4.
        const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Rgba{p[0], p[1], p[2], 255};
    };
    // The move of 3 units is three tenths of the frame's height, 60 px, so the sprite's centre is
    // now at x 220.
    const int cx = width / 2, cy = height / 2, moved = cx + height * 3 / 10;
    EXPECT_TRUE(Near(at(moved, cy), {255, 0, 0, 255})) << "the sprite where it was moved to";
    EXPECT_TRUE(Near(at(cx, cy), kClear)) << "nothing where it was";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    // Unchanged, the frame is still drawn again about once a second.
    for (int i = 0; i < 130; ++i) Engine::RunFrame();
    // Counting the 19 skipped frames that ended the last step, 149 unchanged frames hold two
    // redraws but not a third, which fits an interval of about 60 frames.
    EXPECT_EQ(renderer->FramesDrawn() - drawn, 2u);
    Engine::Shutdown();
}

TEST_F(SdlRender, NineSliceCornersKeepTheirSize) {
    Texture* button = AssetRegistry::Get<Texture>("gui/btn_wide");
    ASSERT_TRUE(button);
    auto draw = [&](Rect rect) {
        renderer->BeginFrame(kClearColor);
        TextureDrawCmd cmd;
        cmd.texture = button;
        cmd.rect = rect;
        // Corners of 30 px in the picture are drawn 20 px wide whatever the size of the rectangle,
        // hence the 20 by 20 comparison below.
        cmd.srcBorder = {30, 30, 30, 30};
        cmd.dstBorder = {20, 20, 20, 20};
        renderer->DrawTexture(cmd);
        renderer->EndFrame();
        return Read();
    };
    const Frame small = draw({10, 10, 120, 50});
    const Frame large = draw({10, 10, 300, 170});
    int differing = 0;
    // The top left corners share their coordinates. The bottom right ones start at (110, 40) in
    // the small button and at (290, 160) in the large one.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Rgba a = small.At(10 + x, 10 + y), b = large.At(10 + x, 10 + y);
            differing += !Near(a, b, 6);
            // The bottom-right corners match as well.
            differing += !Near(small.At(10 + 120 - 20 + x, 10 + 50 - 20 + y), large.At(10 + 300 - 20 + x, 10 + 170 - 20 + y), 6);
        }
    // Out of 800 comparisons, a few pixels on the smoothed rim may differ; a corner that was
    // stretched would change far more.
    EXPECT_LE(differing, 8);
    // The middle is the button's yellow fill, not a stretched rim.
    EXPECT_TRUE(Near(large.At(160, 100), {0xff, 0xc9, 0x3c, 255}, 12));
    // Two pixels outside the rectangle: the border must not spill over.
    EXPECT_TRUE(Near(large.At(8, 8), kClear));
    renderer->SaveScreenshot(TempFile("nine_slice.png"));
}

TEST_F(SdlRender, SteadyFramesRasteriseNothingNewAndANewSizeDoes) {
    SpriteCollection* c = MakeCollection("white", {{"white", kWhite}});
    // Only the sprite's size varies; the text is the same every time and so must be rasterised
    // just once in the whole test.
    auto frame = [&](float size) {
        renderer->BeginFrame(kClearColor);
        SpriteDrawCmd cmd;
        cmd.collection = c;
        cmd.spriteIndex = 0;
        Square(cmd.corners, 10, 10, 10 + size, 10 + size);
        renderer->DrawSprite(cmd);
        TextDrawCmd text;
        text.text = "Hello";
        text.rect = {10, 150, 200, 40};
        text.style.fontSize = 20;
        renderer->DrawText(text);
        renderer->EndFrame();
    };
    frame(100);
    // The counters run over the renderer's whole life, so exactly one each shows that nothing was
    // rasterised before or twice in the first frame.
    const uint64_t sprites = renderer->SpriteRasterisations(), texts = renderer->TextRasterisations();
    EXPECT_EQ(sprites, 1u);
    EXPECT_EQ(texts, 1u);
    for (int i = 0; i < 10; ++i) frame(100);
    frame(101);  // same size bucket
    EXPECT_EQ(renderer->SpriteRasterisations(), sprites);
    EXPECT_EQ(renderer->TextRasterisations(), texts);
    // 101 could still be drawn from the raster made for 100, but 140 is too far from it and needs
    // one of its own.
    frame(140);
    EXPECT_EQ(renderer->SpriteRasterisations(), sprites + 1);
}

// Pictures and texts no longer shown are let go a few seconds later, even on a still screen
// whose frames are left undrawn (the trim says when to wake for a picture; texts wait for the
// next frame); those on screen stay, and the memory budget drops the ones off screen longest
// first.
TEST_F(SdlRender, WhatIsNoLongerShownIsLetGoAndTheBudgetHolds) {
    // The same drawing in three files: separate entries in the cache that take equal memory, so
    // the budget below can be counted in pictures.
    SpriteCollection* c = MakeCollection("shapes", {{"white", kWhite}, {"white2", kWhite}, {"white3", kWhite}});
    // The sprites lie on top of each other at one size. Only which of them are drawn, and with
    // what caption, matters to the cache.
    auto frame = [&](std::vector<int> sprites, const char* caption) {
        renderer->BeginFrame(kClearColor);
        for (int index : sprites) {
            SpriteDrawCmd cmd;
            cmd.collection = c;
            cmd.spriteIndex = index;
            Square(cmd.corners, 10, 10, 110, 110);
            renderer->DrawSprite(cmd);
        }
        TextDrawCmd text;
        text.text = caption;
        text.rect = {10, 150, 200, 40};
        text.style.fontSize = 20;
        renderer->DrawText(text);
        renderer->EndFrame();
    };
    // TrimCaches answers with the time at which it next needs calling, or infinity when no picture
    // is waiting to go. The test passes the clock in itself, so seconds go by without any waiting,
    // and the times must only rise.
    const double inf = std::numeric_limits<double>::infinity();
    frame({0, 1}, "00:01");
    EXPECT_EQ(renderer->TrimCaches(10.0), inf) << "everything is on screen";
    frame({0}, "00:02");  // sprite 1 and the old time are gone from the screen
    // Sprite 1 left the screen with the last frame, so a wake is asked for, within 3.5 s here.
    const double wake = renderer->TrimCaches(10.5);
    EXPECT_GT(wake, 10.5);
    EXPECT_LE(wake, 14.0);
    // Texts are not part of this count: it is sprite 0 on screen and sprite 1 waiting.
    EXPECT_EQ(renderer->CachedPictures(), 2u) << "kept for a short while";
    // Undrawn frames (a still screen) until the wake: the one on screen stays.
    EXPECT_EQ(renderer->TrimCaches(wake), inf);
    EXPECT_EQ(renderer->CachedPictures(), 1u);
    // Read again after the trim: a frame that then leaves a counter alone was drawn from the
    // cache, and one that raises it had lost its raster.
    const uint64_t sprites = renderer->SpriteRasterisations(), texts = renderer->TextRasterisations();
    frame({0}, "00:02");
    EXPECT_EQ(renderer->SpriteRasterisations(), sprites) << "the picture on screen was kept";
    EXPECT_EQ(renderer->TextRasterisations(), texts) << "the text on screen was kept";
    frame({0}, "00:01");
    EXPECT_EQ(renderer->TextRasterisations(), texts + 1) << "the old time was let go";
    EXPECT_EQ(renderer->TrimCaches(15), inf) << "an old text asks for no wake of its own";

    // A budget of two pictures: a third drops the one off screen longest, before its time.
    const uint64_t one = renderer->CachedPictureBytes();
    // Only sprite 0 is cached at this point, so the bytes just read are those of one picture.
    renderer->SetPictureBudget(one * 2);
    frame({1}, "x");
    renderer->TrimCaches(20);
    frame({2}, "x");
    renderer->TrimCaches(21);
    // Sprite 0 is on screen now, sprite 2 left with this frame and sprite 1 one frame earlier.
    // Three would break the budget of two, so the trim has to drop sprite 1.
    frame({0}, "x");
    renderer->TrimCaches(21.5);
    EXPECT_EQ(renderer->CachedPictures(), 2u);
    EXPECT_LE(renderer->CachedPictureBytes(), one * 2);
    // Drawing 0 and 2 first proves that both are still cached; sprite 1 is drawn afterwards, as
    // that puts it back into the cache.
    uint64_t before = renderer->SpriteRasterisations();
    frame({0, 2}, "x");
    EXPECT_EQ(renderer->SpriteRasterisations(), before) << "the one off screen the shorter time stayed";
    frame({1}, "x");
    EXPECT_EQ(renderer->SpriteRasterisations(), before + 1) << "the one off screen longest went";
    // All three are in this frame, so the trim finds nothing off screen to drop and has to leave
    // the cache a picture over its budget.
    frame({0, 1, 2}, "x");
    renderer->TrimCaches(22);
    EXPECT_EQ(renderer->CachedPictures(), 3u) << "what is on screen stays, over the budget too";
}

TEST_F(SdlRender, ScreenshotIsThePngOfTheLastFrame) {
    renderer->BeginFrame(kClearColor);
    renderer->DrawRect({50, 50, 40, 30}, Color::Hex(0xffc93c));
    renderer->EndFrame();
    const std::string path = TempFile("shot.png");
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    SDL_Surface* png = Images().Load(path.c_str());
    ASSERT_TRUE(png);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, width);
    EXPECT_EQ(rgba->h, height);
    // The rectangle covers x 50 to 90 and y 50 to 80, so (60, 60) is inside it and (10, 10) is
    // not.
    const uint8_t* inside = static_cast<uint8_t*>(rgba->pixels) + 60 * rgba->pitch + 60 * 4;
    const uint8_t* outside = static_cast<uint8_t*>(rgba->pixels) + 10 * rgba->pitch + 10 * 4;
    // A tolerance of 2 is enough because PNG loses nothing and neither point is near an edge.
    EXPECT_TRUE(Near({inside[0], inside[1], inside[2], 255}, {0xff, 0xc9, 0x3c, 255}, 2));
    EXPECT_TRUE(Near({outside[0], outside[1], outside[2], 255}, kClear, 2));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST(SdlTextFace, ChosenByScriptAndLanguage) {
    struct Case {
        const char* text;
        const char* language;
        FontFace face;
    };
    // Most scripts settle the face by themselves, but Chinese characters are shared between
    // languages, so there the language decides: the same cat is CjkJP under JA and CjkSC under ZH.
    // The last row shows that the language alone does not choose a CJK face for Latin letters.
    const Case cases[] = {
        {"Find the cat", "EN", FontFace::Latin},
        {"Найди кошку", "RU", FontFace::Latin},
        {"Βρες τη γάτα", "EL", FontFace::Greek},
        {"बिल्ली ढूँढो", "HI", FontFace::Devanagari},
        {"หาแมว 3 ตัว", "TH", FontFace::Thai},
        {"ねこをさがして", "JA", FontFace::CjkJP},
        {"猫", "JA", FontFace::CjkJP},
        {"找到猫", "ZH", FontFace::CjkSC},
        {"找到貓", "ZH_TW", FontFace::CjkTC},
        {"고양이를 찾아요", "KO", FontFace::CjkKR},
        {"Level 3", "ZH", FontFace::Latin},
    };
    for (const Case& c : cases) EXPECT_EQ(FaceForText(c.text, c.language), c.face) << c.text;
}

TEST(SdlFontFiles, FamiliesComeFromTheSystemAndAMissingOneNamesItsPackageOnce) {
    LogCapture log;
    const FontFamily families[] = {{"Andika", "fonts-sil-andika"}, {"Noto Sans Thai", "fonts-noto-core"}, {"Noto Sans CJK KR", "fonts-noto-cjk"}};
    for (const FontFamily& f : families) {
        for (bool bold : {false, true}) {
            const FontFile file = FindFontFile(f, bold);
            EXPECT_TRUE(file.exact) << f.family;
            // A match of rfind at position 0 means the path starts with this folder, so the test
            // needs a Linux system with the three packages installed.
            EXPECT_EQ(file.path.rfind("/usr/share/fonts/", 0), 0u) << file.path;
        }
    }
    // One CJK file holds several families, so the path alone does not name the face; a wrong index
    // would draw another region's letter shapes.
    EXPECT_EQ(FindFontFile({"Noto Sans CJK KR", "fonts-noto-cjk"}, false).index, 1);  // within the collection
    EXPECT_TRUE(log.Errors().empty());

    // A family nobody installed: a stand-in face and one line that says what to install.
    const FontFile standIn = FindFontFile({"Sprouts Missing Sans", "fonts-sprouts-missing"}, false);
    // A missing family is no failure for the caller: the path can still be opened, and only this
    // flag tells that it is another family.
    EXPECT_FALSE(standIn.exact);
    EXPECT_FALSE(standIn.path.empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("fonts-sprouts-missing"), std::string::npos) << log.Errors()[0];
    // The line also names the family used instead, so the log explains why the letters look
    // different.
    EXPECT_NE(log.Errors()[0].find(standIn.family), std::string::npos) << log.Errors()[0];
}

TEST_F(SdlRender, AFontLookupStartedAheadServesTheFirstTextAndAMissingFamilyIsReportedOnce) {
    TextStyleSpec regular, bold;
    regular.fontSize = bold.fontSize = 16;
    bold.bold = true;
    {
        SdlText text;
        // The lookup is handed over before the first measurement, which is when the files are
        // first needed.
        text.ExpectFontFiles(FontFace::Latin, FindFontFilesInBackground(FamilyOf(FontFace::Latin)));
        EXPECT_GT(text.Measure(regular, "Hello", 0).x, 0);
        EXPECT_GT(text.Measure(bold, "Hello", 0).x, 0);
    }
    EXPECT_TRUE(log.Errors().empty());
    // A new object, since the one above has already found its Latin files and would not meet the
    // missing family.
    SdlText text;
    // Puts the missing family in the place of the Latin face, so plain English text runs into it.
    text.ExpectFontFiles(FontFace::Latin, FindFontFilesInBackground({"Sprouts Missing Sans", "fonts-sprouts-missing"}));
    EXPECT_GT(text.Measure(regular, "Hello", 0).x, 0) << "the stand-in face";
    EXPECT_GT(text.Measure(bold, "Hello", 0).x, 0);
    // Regular and bold are two files of one family, and measuring in both must not report it
    // twice.
    ASSERT_EQ(log.Errors().size(), 1u) << "one line for the family, regular and bold";
    EXPECT_NE(log.Errors()[0].find("fonts-sprouts-missing"), std::string::npos) << log.Errors()[0];
}

// The language goes to the renderer as a hint before the text is measured or drawn, because the
// characters alone do not always settle the face.
struct ScriptSample {
    const char* language;
    const char* text;
};
const ScriptSample kSamples[] = {
    {"EN", "Find the cat!"},           {"RU", "Найди кошку!"},        {"EL", "Βρες τη γάτα!"},
    {"HI", "बिल्ली ढूँढो! क्षमा"},       {"TH", "หาแมวให้เจอ 3 ตัว"},      {"JA", "ねこをさがしてね。"},
    {"ZH", "找到小猫吧。"},            {"ZH_TW", "找到小貓吧。"},       {"KO", "고양이를 찾아요!"},
};

TEST_F(SdlRender, TextOfEveryScriptDrawsWhereItMeasures) {
    for (const ScriptSample& s : kSamples) {
        SCOPED_TRACE(s.language);
        renderer->SetLanguageHint(s.language);
        TextDrawCmd cmd;
        cmd.text = s.text;
        cmd.rect = {10, 20, 300, 160};
        cmd.style.fontSize = 32;
        cmd.style.color = Color::White();
        // Shrinking could draw the text smaller than MeasureText said, and the comparison of ink
        // and size would mean nothing.
        cmd.shrinkToFit = false;
        // A width of 0 measures without wrapping, so the height is that of a single line.
        const Vec2 size = renderer->MeasureText(cmd.style, cmd.text, 0);
        renderer->BeginFrame(kClearColor);
        renderer->DrawText(cmd);
        renderer->EndFrame();
        renderer->SaveScreenshot(TempFile(std::string("text_") + s.language + ".png"));
        const Frame::Box ink = Read().Ink(kClear);
        ASSERT_FALSE(ink.Empty());
        // Rough limits that hold for every script: at font size 32 a line is 32 to 70.4 px high,
        // and even the shortest sample is at least 96 px wide.
        EXPECT_GE(size.y, 32);
        EXPECT_LE(size.y, 32 * 2.2f);
        EXPECT_GE(size.x, 32 * 3);
        // The letters lie inside the measured box and fill most of its width.
        EXPECT_GE(ink.x0, 10);
        EXPECT_GE(ink.y0, 20);
        // The measured size may end within a pixel and the ink's right edge is exclusive, so one
        // pixel is allowed on top.
        EXPECT_LE(ink.x1, 10 + size.x + 1);
        EXPECT_LE(ink.y1, 20 + size.y + 1);
        EXPECT_GE(ink.x1 - ink.x0, size.x * 0.8f);
        EXPECT_GE(ink.y1 - ink.y0, 32 * 0.4f);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// What decides whether a first start may open in the device's language: every text of every
// shipped language file has its glyphs in the faces chosen for it, regular and bold.
TEST_F(SdlRender, EveryTextOfEveryLanguageHasItsGlyphsInTheFaceChosenForIt) {
    L10n::Init(TestContentRoot() + "/languages");
    // An exact count, so a language file that goes missing fails here and does not just shorten
    // the loop. Adding a language means raising it.
    ASSERT_EQ(L10n::AvailableLanguages().size(), 39u);
    for (const std::string& code : L10n::AvailableLanguages()) {
        ASSERT_TRUE(L10n::SetRunLanguage(code));
        // The hint has to change along with the language, or Chinese and Japanese texts would be
        // checked against the face of the language before.
        renderer->SetLanguageHint(code);
        int texts = 0;
        L10n::AllTexts([&](std::string_view key, std::string_view text) {
            ++texts;
            EXPECT_TRUE(renderer->CanDrawText(text)) << code << " " << key << ": \"" << text << "\"";
            return true;
        });
        // Guards against a language that passes because it has hardly any texts to check.
        EXPECT_GT(texts, 20) << code;
    }
    // Scripts none of the faces has, also inside a text of a script they have.
    renderer->SetLanguageHint("EN");
    EXPECT_FALSE(renderer->CanDrawText("\u0645\u0631\u062d\u0628\u0627"));  // Arabic
    renderer->SetLanguageHint("HI");
    EXPECT_FALSE(renderer->CanDrawText("\u092c\u093f\u0932\u094d\u0932\u0940 \u05d0"));  // Hebrew after Hindi
    // A Latin word in a Thai text is drawn by the Latin face; a line break needs no glyph.
    renderer->SetLanguageHint("TH");
    EXPECT_TRUE(renderer->CanDrawText("\u0e2b\u0e32\u0e41\u0e21\u0e27 OK\n3"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Faces differ in their line boxes; a centred caption must still stand on the same baseline in
// every script, with a Latin caption's letters in the middle of its box.
TEST_F(SdlRender, CentredCaptionsOfEveryScriptShareOneBaseline) {
    // The hint stays English for the Hindi-script and Thai captions too, so their faces follow
    // from the letters alone.
    renderer->SetLanguageHint("EN");
    const Rect box{10, 20, 300, 120};
    // Draws one caption alone on a cleared frame, so the ink box is that of its letters and
    // nothing else.
    auto inkOf = [&](const char* text) {
        TextDrawCmd cmd;
        cmd.text = text;
        cmd.rect = box;
        cmd.anchor = TextAnchor::MiddleCenter;
        cmd.style.fontSize = 40;
        cmd.style.color = Color::White();
        renderer->BeginFrame(kClearColor);
        renderer->DrawText(cmd);
        renderer->EndFrame();
        return Read().Ink(kClear);
    };
    // No descenders in these: the bottom of the ink is the baseline.
    const Frame::Box latin = inkOf("HOLLAND");
    ASSERT_FALSE(latin.Empty());
    // The box runs from y 20 to 140, so the capitals must be centred on 80, give or take 1.5 px.
    EXPECT_NEAR((latin.y0 + latin.y1) * 0.5f, box.y + box.height * 0.5f, 1.5f);
    for (const char* other : {"Nederlands", "मराठी", "ไทย"}) {
        SCOPED_TRACE(other);
        const Frame::Box ink = inkOf(other);
        ASSERT_FALSE(ink.Empty());
        // Compared with the Latin caption and not with a fixed number, so the baseline may move as
        // long as it moves for every script.
        EXPECT_NEAR(ink.y1, latin.y1, 2);
    }
}

TEST_F(SdlRender, DevanagariIsShapedIntoConjuncts) {
    // Shaped, ksha is one conjunct glyph; unshaped it would be ka, a visible virama and ssa.
    TextStyleSpec style;
    style.fontSize = 40;
    const float conjunct = renderer->MeasureText(style, "क्ष", 0).x;
    // Measured one by one the three signs cannot join, so their sum is about the width of the
    // unshaped text.
    const float apart = renderer->MeasureText(style, "क", 0).x + renderer->MeasureText(style, "्", 0).x + renderer->MeasureText(style, "ष", 0).x;
    // Asking for a fifth less keeps rounding or a little kerning from passing as shaping.
    EXPECT_LT(conjunct, apart * 0.8f);
}

TEST_F(SdlRender, WrappedTextStaysInItsWidthAndBreaksWithoutSpaces) {
    const ScriptSample wrapped[] = {
        {"EN", "Tap the picture that is different from all the others"},
        {"JA", "ほかのえとちがうえをタップしてください。"},
        {"TH", "แตะรูปภาพที่แตกต่างจากรูปอื่นทั้งหมด"},
        {"HI", "उस चित्र पर टैप करें जो बाकी सब से अलग है"},
    };
    for (const ScriptSample& s : wrapped) {
        SCOPED_TRACE(s.language);
        renderer->SetLanguageHint(s.language);
        TextDrawCmd cmd;
        cmd.text = s.text;
        cmd.rect = {20, 10, 140, 180};
        cmd.style.fontSize = 20;
        cmd.wordWrap = true;
        // With shrinking on, a text that cannot break might be made to fit by its size, and the
        // drawn lines would no longer match the measured ones.
        cmd.shrinkToFit = false;
        // Measured without a width for the height of one line. The Japanese and Thai samples have
        // no spaces, so they reach two lines only if breaks are found between characters or words.
        const Vec2 one = renderer->MeasureText(cmd.style, cmd.text, 0);
        const Vec2 size = renderer->MeasureText(cmd.style, cmd.text, cmd.rect.width);
        EXPECT_LE(size.x, cmd.rect.width);
        EXPECT_GE(size.y, one.y * 2) << "more than one line";
        renderer->BeginFrame(kClearColor);
        renderer->DrawText(cmd);
        renderer->EndFrame();
        renderer->SaveScreenshot(TempFile(std::string("wrap_") + s.language + ".png"));
        const Frame::Box ink = Read().Ink(kClear);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.x0, 20);
        // The rectangle ends at x 160; the extra pixel is for rounding at the edge.
        EXPECT_LE(ink.x1, 20 + 140 + 1);
        EXPECT_LE(ink.y1, 10 + size.y + 1);
    }
}

TEST_F(SdlRender, SpacedJapaneseBreaksOnlyBetweenWords) {
    // A width a little short of the whole line: breaking between any two kana would move only
    // the last one or two onto the second line; the whole last word has to go there.
    renderer->SetLanguageHint("JA");
    TextStyleSpec style;
    style.fontSize = 20;
    const float whole = renderer->MeasureText(style, "おなじ えを さがしてね！", 0).x;
    // Broken at the last space, the text has these two lines, and the wider of them is the width
    // the wrapped text may have.
    const float longerLine = std::max(renderer->MeasureText(style, "おなじ えを", 0).x,
                                      renderer->MeasureText(style, "さがしてね！", 0).x);
    const Vec2 one = renderer->MeasureText(style, "おなじ", 0);
    // Only 4 px short, so just the end of the text fails to fit. A break between any two
    // characters would leave the first line almost as wide as the whole, well over the limit
    // checked below.
    const Vec2 wrapped = renderer->MeasureText(style, "おなじ えを さがしてね！", whole - 4);
    EXPECT_GE(wrapped.y, one.y * 2) << "two lines";
    EXPECT_LE(wrapped.x, longerLine + 1) << "the last word moved whole";
    // Unspaced Japanese still breaks between characters.
    const float unspaced = renderer->MeasureText(style, "おなじえをさがしてね！", 0).x;
    // The opposite result for the same words without spaces: the first line is filled as far as it
    // goes, so it comes out wider than either part of the spaced text.
    EXPECT_GT(renderer->MeasureText(style, "おなじえをさがしてね！", unspaced - 4).x, longerLine + 1);
}

TEST_F(SdlRender, ShrinkToFitKeepsALongWordInsideItsRect) {
    TextDrawCmd cmd;
    // One word without a space, so wrapping cannot help and only a smaller size makes it fit. The
    // test leaves shrinkToFit at its default for that.
    cmd.text = "Donaudampfschifffahrtsgesellschaft";
    cmd.rect = {40, 60, 160, 40};
    cmd.style.fontSize = 32;
    cmd.anchor = TextAnchor::MiddleCenter;
    renderer->BeginFrame(kClearColor);
    renderer->DrawText(cmd);
    renderer->EndFrame();
    const Frame::Box ink = Read().Ink(kClear);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.x0, 40);
    EXPECT_LE(ink.x1, 200);
    // The rectangle is 160 px wide, so the word has to fill at least three quarters of it.
    EXPECT_GE(ink.x1 - ink.x0, 120) << "shrunk only as far as needed";
}

TEST_F(SdlRender, OutlineSurroundsTheLetters) {
    TextDrawCmd cmd;
    cmd.text = "Sprout";
    cmd.rect = {10, 10, 300, 100};
    cmd.style.fontSize = 48;
    cmd.style.color = Color::White();
    cmd.style.outlineColor = Color::Hex(0xff0000);
    cmd.style.outlineWidth = 3;
    renderer->BeginFrame(kClearColor);
    renderer->DrawText(cmd);
    renderer->EndFrame();
    renderer->SaveScreenshot(TempFile("outline.png"));
    const Frame f = Read();
    // Red and white are far apart, so with the usual tolerance no pixel counts for both, and the
    // blended ones between them mostly count for neither.
    EXPECT_GT(f.Count({255, 0, 0, 255}), 300);
    EXPECT_GT(f.Count({255, 255, 255, 255}), 300);
    const Vec2 measured = renderer->MeasureText(cmd.style, cmd.text, 0);
    const Frame::Box ink = f.Ink(kClear);
    // The outline adds up to 3 px on each side of the letters, and the measured width has to leave
    // room for it; otherwise outlined text would spill out of a box sized by MeasureText.
    EXPECT_LE(ink.x1 - ink.x0, measured.x + 1);
    EXPECT_GE(ink.x1 - ink.x0, measured.x - 8);
}

TEST_F(SdlRender, LargeTurnedPicturesOnLargeScreensDrawTheirPixels) {
    // A turned picture goes to SDL's software blitter as two triangles; from about 810 px on a
    // side (a victory star on a 2560 x 1440 screen) its 32-bit arithmetic once ran over and it
    // read far outside the picture's pixels.
    SpriteCollection* c = MakeCollection("halves", {{"halves", kHalves}});
    // The side is in pixels and the turn in radians about the middle of the screen.
    struct Case {
        const char* name;
        int screenW, screenH;
        float side, turn;
        bool mirrored;
    };
    const Case cases[] = {
        {"a star of a won round at 2560 x 1440", 2560, 1440, 900, 0.2f, false},
        {"mirrored at 2560 x 1440", 2560, 1440, 1200, 0.4f, true},
        {"most of a 3840 x 2160 screen", 3840, 2160, 1800, 0.7f, false},
        {"larger than the screen, its corners far outside", 3840, 2160, 5000, 0.3f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Done before the drawing in every case, because the cases use different screens and the
        // fixture starts at 320 by 200.
        renderer->ResizeHeadless(k.screenW, k.screenH);
        const Vec2 centre{k.screenW / 2.0f, k.screenH / 2.0f};
        const float cs = std::cos(k.turn), sn = std::sin(k.turn), half = k.side / 2;
        // A point given in the picture's own axes (x along its top edge, y down its left edge).
        auto at = [&](float x, float y) { return Vec2{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs}; };
        SpriteDrawCmd cmd;
        cmd.collection = c;
        cmd.spriteIndex = 0;
        cmd.corners[0] = at(-half, -half);
        cmd.corners[1] = at(half, -half);
        cmd.corners[2] = at(half, half);
        cmd.corners[3] = at(-half, half);
        // Exchanges left and right as seen along the picture's own top edge, so the two expected
        // colours change places while the outline stays the same.
        if (k.mirrored) {
            std::swap(cmd.corners[0], cmd.corners[1]);
            std::swap(cmd.corners[2], cmd.corners[3]);
        }
        renderer->BeginFrame(kClearColor);
        renderer->DrawSprite(cmd);
        renderer->EndFrame();
        const Frame f = Read();
        ASSERT_EQ(f.width, k.screenW);
        const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
        const Rgba left = k.mirrored ? blue : red, right = k.mirrored ? red : blue;
        // Samples over the whole picture, each side of its middle line, as far out as the
        // screen shows it; and the clear colour just beyond its edge where that is on screen.
        const float reach = std::min(half, static_cast<float>(std::min(k.screenW, k.screenH)) / 2.0f / std::sqrt(2.0f)) * 0.9f;
        // A sample at (reach, reach) lies the square root of 2 times reach from the centre, hence
        // that divisor: it stays on screen at any turn. For side 900 on 1440 rows the picture is
        // the limit, 450 * 0.9 = 405; for side 5000 on 2160 rows it is the screen, 763.7 * 0.9 =
        // 687.
        for (float y : {-reach, -reach / 2, 0.0f, reach / 2, reach}) {
            // Only the left half is listed, and -x gives the matching point on the right. The
            // middle line is left out because the colours blend there.
            for (float x : {-reach, -reach / 3}) {
                const Vec2 l = at(x, y), r = at(-x, y);
                const Rgba got = f.At(static_cast<int>(l.x), static_cast<int>(l.y));
                EXPECT_TRUE(Near(got, left)) << "at " << l.x << "," << l.y << ": " << got.r << "," << got.g << "," << got.b;
                const Rgba other = f.At(static_cast<int>(r.x), static_cast<int>(r.y));
                EXPECT_TRUE(Near(other, right)) << "at " << r.x << "," << r.y << ": " << other.r << "," << other.g << "," << other.b;
            }
        }
        const Vec2 beyond = at(half + 20, 0);
        // For the 5000 px picture this point is at about x 4327, past the 3840 px screen, so there
        // is nothing to read; At does not check its arguments.
        if (beyond.x >= 0 && beyond.y >= 0 && beyond.x < k.screenW && beyond.y < k.screenH) {
            EXPECT_TRUE(Near(f.At(static_cast<int>(beyond.x), static_cast<int>(beyond.y)), kClear));
        }
    }
}

TEST_F(SdlRender, HeadlessResolutionChangeResizesTheFrame) {
    // The change goes in through the platform, and the renderer must report the new size at once,
    // before a frame is drawn.
    sdl->Platform().SetResolution(400, 300, false);
    EXPECT_EQ(renderer->ScreenSize(), (Vec2{400, 300}));
    renderer->BeginFrame(kClearColor);
    renderer->EndFrame();
    const Frame f = Read();
    // Read takes its size from the renderer, while the fixture's own width and height still say
    // 320 by 200.
    EXPECT_EQ(f.width, 400);
    EXPECT_EQ(f.height, 300);
}

}  // namespace
}  // namespace bs
