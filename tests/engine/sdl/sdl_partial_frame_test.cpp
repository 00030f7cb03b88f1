// Frames drawn only where they changed, over the kept copy of the frame, read back pixel by
// pixel against the same frame drawn whole by a renderer of its own.
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/asset_adding.h"
#include "tests/engine/sdl/sdl_fixture.h"

namespace bs {
namespace {

const char* kStripes =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="#3a7bd5"/><rect x="0" y="20" width="100" height="15" fill="#f5d020"/><circle cx="70" cy="70" r="25" fill="#e94057" opacity="0.7"/></svg>)";
const char* kCard =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 60 80"><rect x="2" y="2" width="56" height="76" rx="10" fill="#ffffff" stroke="#884400" stroke-width="4"/><circle cx="30" cy="40" r="14" fill="#22aa55"/></svg>)";
const Color kClearColor = Color::Hex(0x141e28);

// What the frames show; each step of a case changes some of it.
struct Look {
    std::string clock = "0:00";
    float cardX = 200;
    Color shade{0.1f, 0.1f, 0.3f, 0.5f};
    Color panelTint = Color::White();
    bool sticker = false;  // a small draw on the panel, which comes and goes
    float handX = -1;      // a small picture drawn last, over the panel and the veil; < 0: none
};

void Quad(Vec2 corners[4], float x0, float y0, float x1, float y1) {
    corners[0] = {x0, y0};
    corners[1] = {x1, y0};
    corners[2] = {x1, y1};
    corners[3] = {x0, y1};
}

// Draws of every kind that overlap: a backdrop stretched past the screen, a see-through
// rectangle, a nine-slice button under the clock, a half-transparent sprite over part of the
// clock, and a card turned a little (not a plain rectangle on screen).
void DrawLook(SdlRenderer& r, const Look& look, SpriteCollection* pictures, const Texture* button) {
    r.BeginFrame(kClearColor);
    SpriteDrawCmd backdrop;
    backdrop.collection = pictures;
    backdrop.spriteIndex = 0;
    Quad(backdrop.corners, -3.3f, -2.7f, 323.1f, 203.9f);
    r.DrawSprite(backdrop);
    r.DrawRect({12.5f, 8.25f, 150.4f, 90.7f}, look.shade);
    TextureDrawCmd panel;
    panel.texture = button;
    panel.rect = {20.4f, 118.6f, 140.2f, 62.3f};
    panel.srcBorder = {30, 30, 30, 30};
    panel.dstBorder = {16, 16, 16, 16};
    panel.tint = look.panelTint;
    r.DrawTexture(panel);
    if (look.sticker) r.DrawRect({28.5f, 124.0f, 18.0f, 18.0f}, Color::Hex(0xe94057));
    TextDrawCmd clock;
    clock.text = look.clock;
    clock.rect = panel.rect;
    clock.anchor = TextAnchor::MiddleCenter;
    clock.style.fontSize = 30;
    clock.style.bold = true;
    clock.style.color = Color::Hex(0x402000);
    clock.style.outlineColor = Color::White();
    clock.style.outlineWidth = 2;
    r.DrawText(clock);
    SpriteDrawCmd veil;
    veil.collection = pictures;
    veil.spriteIndex = 0;
    veil.color = {1, 1, 1, 0.45f};
    Quad(veil.corners, 105.2f, 130.7f, 178.9f, 171.1f);
    r.DrawSprite(veil);
    SpriteDrawCmd card;
    card.collection = pictures;
    card.spriteIndex = 1;
    const float turn = 0.12f, c = std::cos(turn), s = std::sin(turn);
    const Vec2 centre{look.cardX + 25, 60}, half{25, 33};
    const Vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    for (int i = 0; i < 4; ++i) card.corners[i] = {centre.x + corners[i].x * c - corners[i].y * s, centre.y + corners[i].x * s + corners[i].y * c};
    r.DrawSprite(card);
    if (look.handX >= 0) {
        SpriteDrawCmd hand;
        hand.collection = pictures;
        hand.spriteIndex = 1;
        Quad(hand.corners, look.handX, 135, look.handX + 30, 165);
        r.DrawSprite(hand);
    }
    r.EndFrame();
}

using SdlPartialFrame = SdlHeadlessTest;

TEST_F(SdlPartialFrame, AFrameDrawnInPartIsTheFrameDrawnWhole) {
    SpriteCollection* pictures = MakeCollection("partial", {{"stripes", kStripes}, {"card", kCard}});
    const Texture* button = AssetRegistry::Get<Texture>("gui/btn_wide");
    ASSERT_TRUE(button);
    struct Case {
        const char* name;
        std::function<void(Look&, int)> step;  // changes the look for frame n
        uint64_t partly;                        // of the 6 frames
        int64_t lastArea = 0;                   // at most, for the last frame; 0: not checked
    };
    const Case cases[] = {
        // The first frame has nothing to compare with, the second makes the kept copy.
        {"the clock ticks under a veil drawn after it", [](Look& l, int n) { l.clock = "0:0" + std::to_string(n); }, 4},
        {"a turned card moves by fractions of a pixel", [](Look& l, int n) { l.cardX = 200 + 7.3f * static_cast<float>(n); }, 4},
        // Draws that come and go between the others, as a card's face when it turns up.
        {"the clock ticks while a sticker comes onto its panel and goes again",
         [](Look& l, int n) {
             l.clock = "0:3" + std::to_string(n);
             l.sticker = n == 3 || n == 4;
         },
         4},
        // Far apart, they are drawn in two boxes: the one box round both is most of the screen.
        {"the clock ticks while the card moves at the far side",
         [](Look& l, int n) {
             l.clock = "0:4" + std::to_string(n);
             l.cardX = 255 + 0.6f * static_cast<float>(n);
         },
         4},
        {"the clock ticks, then the panel under it, kept in the copy, changes as well",
         [](Look& l, int n) {
             l.clock = "0:1" + std::to_string(n);
             if (n == 5) l.panelTint = Color::Hex(0x80ff80);
         },
         3},
        {"the clock ticks, then a large see-through rectangle under it changes as well",
         [](Look& l, int n) {
             l.clock = "0:2" + std::to_string(n);
             if (n == 5) l.shade = {0.6f, 0.1f, 0.1f, 0.5f};
         },
         3},
        // The copy lies under the clock; the hand then moves over the panel and the veil drawn
        // after the clock. Its box grown over them would be most of the panel in every frame:
        // the frame the hand comes in is drawn whole, with the copy taken under the hand.
        {"the clock ticks, then a hand drawn last moves over the draws after the clock",
         [](Look& l, int n) {
             l.clock = "0:5" + std::to_string(std::min(n, 2));
             if (n >= 3) l.handX = 110 + 4.0f * static_cast<float>(n);
         },
         3, 40 * 36},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        renderer->ForgetPictures();
        const uint64_t partlyBefore = renderer->PartlyDrawnFrames();
        Look look;
        for (int n = 0; n < 6; ++n) {
            k.step(look, n);
            DrawLook(*renderer, look, pictures, button);
        }
        EXPECT_EQ(renderer->PartlyDrawnFrames() - partlyBefore, k.partly);
        if (k.partly == 4) {
            EXPECT_LT(renderer->LastDrawnArea() * 4, int64_t{width} * height);
        }
        if (k.lastArea > 0) {
            EXPECT_LE(renderer->LastDrawnArea(), k.lastArea);
        }
        const Frame partly = Read();

        std::string error;
        auto whole = SdlRenderer::Headless(width, height, error);
        ASSERT_TRUE(whole) << error;
        DrawLook(*whole, look, pictures, button);
        Frame reference;
        ASSERT_TRUE(whole->ReadPixels(reference.pixels, reference.width, reference.height));
        ASSERT_EQ(partly.pixels.size(), reference.pixels.size());
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba a = partly.At(x, y), b = reference.At(x, y);
                if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) continue;
                if (differing++ == 0) firstX = x, firstY = y;
            }
        EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// A backdrop read back from the picture cache is copied as it was read, and the memory of its
// rows past the screen's edges is let go. Shown lower down at the same size, those rows are on
// screen: the picture must be read again, not shown with the rows it let go.
TEST_F(SdlPartialFrame, ABackdropShownLowerAfterItsHiddenRowsWentIsDrawnWhole) {
    const std::string svg = TempFile("backdrop.svg");
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 800 500"><rect width="800" height="500" fill="#3a7bd5"/>)"
                          R"(<rect y="0" width="800" height="130" fill="#f5d020"/><rect y="400" width="800" height="100" fill="#22aa55"/></svg>)";
    auto t = std::make_unique<Texture>();
    t->name = "test/backdrop";
    t->path = svg;
    t->width = 800;
    t->height = 500;
    const Texture* backdrop = static_cast<const Texture*>(AssetRegistry::Add(Texture::kKind, std::move(t)));
    auto draw = [&](SdlRenderer& r, float top) {
        r.BeginFrame(kClearColor);
        TextureDrawCmd cmd;
        cmd.texture = backdrop;
        cmd.rect = {-160, top, 640, 400};
        r.DrawTexture(cmd);
        r.DrawRect({40, 40, 30, 30}, Color{1, 1, 1, 0.5f});
        r.EndFrame();
    };
    renderer->SetRasterCache(TempFile("pictures"));
    draw(*renderer, -100);
    renderer->FlushRasterCache();
    renderer->ForgetPictures();
    for (const float top : {-100.0f, -20.0f, -180.0f}) {
        SCOPED_TRACE(top);
        draw(*renderer, top);
        const Frame shown = Read();
        std::string error;
        auto whole = SdlRenderer::Headless(width, height, error);
        ASSERT_TRUE(whole) << error;
        draw(*whole, top);
        Frame reference;
        ASSERT_TRUE(whole->ReadPixels(reference.pixels, reference.width, reference.height));
        EXPECT_EQ(shown.pixels, reference.pixels);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace bs
