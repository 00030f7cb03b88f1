// Every minigame scene at every window shape: what a child must see or tap lies on the screen
// and under none of the GUI controls (exit, question and next buttons, timer, instruction
// bubble), is large enough for a finger, and on an upright screen the games authored as a row
// use its height. The pieces are the sprites of the last drawn frame (the backdrop aside), the
// controls the GUI textures of the same frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/core/run_state.h"
#include "engine/physics/physics.h"
#include "framework/game.h"
#include "gui/gui_scale.h"
#include "minigames/card_memory.h"
#include "minigames/game_drag_into_buckets.h"
#include "minigames/game_memory.h"
#include "minigames/game_reaction.h"
#include "minigames/game_recall_subset.h"
#include "minigames/game_with_table.h"
#include "tests/minigames/minigame_drag_fixture.h"

using namespace bs;

namespace {

class FitToScreenTest : public MinigameDragTest {
protected:
    struct Box {
        float x0, y0, x1, y1;
        float W() const { return x1 - x0; }
        float H() const { return y1 - y0; }
    };
    static Box Of(const Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
    static Box Of(const SpriteDrawCmd& s) {
        Box b{s.corners[0].x, s.corners[0].y, s.corners[0].x, s.corners[0].y};
        for (const Vec2& c : s.corners) {
            b.x0 = std::min(b.x0, c.x), b.y0 = std::min(b.y0, c.y);
            b.x1 = std::max(b.x1, c.x), b.y1 = std::max(b.y1, c.y);
        }
        return b;
    }
    static std::string Str(const Box& b) {
        std::ostringstream s;
        s << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
        return s.str();
    }

    // Checks the last drawn frame; `phase` names the moment in the failure messages.
    void CheckFrame(const std::string& phase) {
        const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        std::vector<Box> controls;
        for (const auto& t : null.renderer.lastTextures) {
            const Box b = Of(t.rect);
            // A full-screen texture is a shade or a backdrop, not a control; the showing hand
            // points at the pieces from over them, and may reach past an edge as a real one.
            if (b.W() >= w * 0.95f && b.H() >= h * 0.95f) continue;
            if (t.texture && t.texture->name.starts_with("gui/showing_hand")) continue;
            controls.push_back(b);
            EXPECT_TRUE(b.x0 >= -1 && b.y0 >= -1 && b.x1 <= w + 1 && b.y1 <= h + 1)
                << phase << ": a control leaves the screen: " << Str(b);
        }
        int pieces = 0;
        for (const auto& s : null.renderer.lastSprites) {
            // The backdrop covers the whole view by design.
            if (s.collection && s.collection->name.rfind("texture:", 0) == 0) continue;
            Box b = Of(s);
            if (b.W() < 1 || b.H() < 1) continue;
            ++pieces;
            // The pictures have soft shadows and round corners in their margins: a control may
            // touch those, not the picture itself.
            const float mx = b.W() * 0.12f, my = b.H() * 0.12f;
            b = {b.x0 + mx, b.y0 + my, b.x1 - mx, b.y1 - my};
            EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= w && b.y1 <= h)
                << phase << ": a piece leaves the screen: " << Str(b);
            for (const Box& c : controls) {
                const bool overlap = b.x0 < c.x1 && c.x0 < b.x1 && b.y0 < c.y1 && c.y0 < b.y1;
                EXPECT_FALSE(overlap) << phase << ": a piece " << Str(b) << " lies under a control " << Str(c);
            }
        }
        EXPECT_GT(pieces, 0) << phase;
    }

    // What a child taps or drags in the minigame on the screen: its cards, pictures, buckets and
    // its big button, each as the screen box of its collider.
    std::vector<Box> Targets() const {
        std::vector<const SceneObject*> objects;
        if (const auto* g = FindObjectOfType<GameWithTable>())
            for (const auto& t : g->BgTiles()) objects.push_back(t ? t->GetSceneObject() : nullptr);
        if (const auto* g = FindObjectOfType<GameMemory>())
            for (const auto& c : g->Cards()) objects.push_back(c ? c->GetSceneObject() : nullptr);
        if (const auto* g = FindObjectOfType<GameReaction>()) objects.push_back(g->alertButton.get());
        if (const auto* g = FindObjectOfType<GameRecallSubset>())
            for (const auto& k : g->DisplayedSprites()) objects.push_back(k ? k->GetSceneObject() : nullptr);
        if (const auto* g = FindObjectOfType<GameDragIntoBuckets>()) {
            for (const auto& k : g->Sprites()) objects.push_back(k ? k->GetSceneObject() : nullptr);
            for (const auto& k : g->buckets) objects.push_back(k ? k->GetSceneObject() : nullptr);
        }
        std::vector<Box> targets;
        for (const SceneObject* o : objects) {
            // A memory card's collider is on its back.
            const BoxCollider* c = o ? o->GetComponentInChildren<BoxCollider>() : nullptr;
            if (!c || !c->IsActiveAndEnabled()) continue;
            const Mat4 m = c->GetSceneObject()->LocalToWorld();
            const Vec3 half = c->EffectiveSize() * 0.5f;
            Box b{1e9f, 1e9f, -1e9f, -1e9f};
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const Vec2 p = PixelOf(m.MultiplyPoint(c->center + Vec3{half.x * sx, half.y * sy, 0}));
                    b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
                }
            targets.push_back(b);
        }
        EXPECT_FALSE(targets.empty());
        return targets;
    }

    // On an upright screen the pieces reach over a good part of its height, not a thin row.
    void CheckUsesTheHeight(const std::string& phase) {
        Box all{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& s : null.renderer.lastSprites) {
            if (s.collection && s.collection->name.rfind("texture:", 0) == 0) continue;  // the backdrop
            const Box b = Of(s);
            all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
        }
        EXPECT_GE(all.H(), 0.35f * static_cast<float>(Screen::Height())) << phase << ": the pieces take only " << Str(all);
    }

    // A child's finger needs 44 reference units each way.
    void CheckTargetSizes(const std::string& phase) {
        const float min = 44 * GUIScale::Scale() - 0.5f;
        for (const Box& b : Targets())
            EXPECT_TRUE(b.W() >= min && b.H() >= min) << phase << ": a target of " << b.W() / GUIScale::Scale() << " x "
                                                      << b.H() / GUIScale::Scale() << " reference units at " << Str(b);
    }
};

const char* const kBases[] = {"SchulteTable", "Correction", "Memory", "Reaction", "RecallSubset", "RecallBuckets", "DragIntoBuckets"};
const char* const kLevels[] = {"Easy", "", "Hard", "VeryHard"};
// 3:2, 4:3, 16:10, 16:9, 20:9 from the smallest to the largest (16:9 up to 1440p and 4K
// monitors); 3:4 and 9:16.
const Vec2 kScreens[] = {{480, 320}, {1024, 768}, {1280, 800}, {1920, 1080}, {2400, 1080}, {2560, 1440}, {3840, 2160}, {768, 1024}, {1080, 1920}, {720, 1280}};
// Games whose pieces stand in a row as authored: an upright window gets them in a layout of
// their own that uses its height.
bool HasUprightLayout(const std::string& base) { return base == "Reaction" || base == "RecallBuckets" || base == "DragIntoBuckets"; }

TEST_F(FitToScreenTest, EveryPieceIsOnScreenAndClearOfTheControlsAtEveryShape) {
    for (const Vec2 screen : kScreens) {
        for (const char* base : kBases) {
            for (const char* level : kLevels) {
                const std::string scene = std::string(base) + level;
                const std::string where = scene + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                                          std::to_string(static_cast<int>(screen.y));
                SCOPED_TRACE(where);
                null.renderer.SetScreenSize(screen);
                RunFrames(1);
                RunState::ResetAll();  // a new screen size is a new run for the GUI caches
                Open(scene);
                RunSeconds(1.5);
                CheckFrame(where + ", in the round");
                CheckTargetSizes(where + ", in the round");
                const bool upright = screen.y >= screen.x * 1.6f;  // 9:16, where a row is a thin strip
                if (upright && HasUprightLayout(base)) CheckUsesTheHeight(where + ", in the round");
                // The recall games show what to remember first; the next button turns to the choice.
                if (std::string(base).rfind("Recall", 0) == 0) {
                    Click(BtnNext());
                    RunSeconds(0.6);
                    CheckFrame(where + ", choosing");
                    CheckTargetSizes(where + ", choosing");
                    if (upright && HasUprightLayout(base)) CheckUsesTheHeight(where + ", choosing");
                }
                if (HasFailure()) return;  // one scene's faults are enough to read
                SceneManager::Clear();
            }
        }
    }
}

}  // namespace
