/*
 * Scales a background of fixed proportions until it covers the screen, centres it and cuts it into
 * a grid of tiles that are drawn behind the rest of the GUI. The size is worked out first and the
 * tile rectangles from it, at waking and again when the viewport changes. TilesOf does the same
 * for a scene that isn't running, and GetRectFromBaseRect places other things in the background's
 * own coordinates.
 */
#include "menus/tiled_autoscaled_bg.h"

#include <string>

#include "engine/core/bounded_file.h"
#include "engine/core/asset.h"
#include "engine/core/content_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/imgui/gui.h"
#include "engine/platform/platform.h"

using namespace bs;

BS_REGISTER_COMPONENT(TiledAutoscaledBg);
// Only the authored fields are described; the tile count, size and rectangles are worked out from
// them in OnAwake or TilesOf.
void TiledAutoscaledBg::DescribeFields(TypeBuilder<TiledAutoscaledBg>& t) {
    t.Field("baseBgWidth", &TiledAutoscaledBg::baseBgWidth);
    t.Field("baseBgHeight", &TiledAutoscaledBg::baseBgHeight);
    t.Field("tilesColumns", &TiledAutoscaledBg::tilesColumns);
    t.Field("tilesRows", &TiledAutoscaledBg::tilesRows);
    t.Field("texBgTiles", &TiledAutoscaledBg::texBgTiles);
}

BS_REGISTER_COMPONENT(GUIFPSDisplay);
void GUIFPSDisplay::DescribeFields(TypeBuilder<GUIFPSDisplay>&) {}

void TiledAutoscaledBg::OnAwake() {
    // Must come before InitBgTiles, which sizes its vector by numTiles but loops over rows and
    // columns.
    numTiles = tilesColumns * tilesRows;
    if (static_cast<int>(texBgTiles.size()) < numTiles)
        Log::Error("texBgTiles must have at least " + std::to_string(numTiles) + " tiles!");
    CheckedBehaviour::OnAwake();
    // Behind everything from the very first pass (the order of passes follows the last depth).
    guiDepth = 100;
    DetermineBgSize();
    InitBgTiles();
}

void TiledAutoscaledBg::OnViewportChanged() {
    DetermineBgSize();
    InitBgTiles();
}

void TiledAutoscaledBg::DetermineBgSize() {
    float W = static_cast<float>(Screen::Width());
    float H = static_cast<float>(Screen::Height());
    // Only a background wider than high is corrected: a reported 750 x 1334 is then treated as
    // 1334 x 750.
    if (baseBgWidth > baseBgHeight && Platform::Get().GetPlatform() == RuntimePlatform::IPhonePlayer && W < H) {
        std::swap(W, H);
        Log::Info("The screen orientation was falsely reported as portrait; correcting it to landscape");
    }
    CoverScreen(W, H);
}

// Fits the width first, and the height instead if that leaves a strip uncovered. A 1024 x 768 base
// on 1920 x 1080 becomes 1920 x 1440 with bgTop -180; on 800 x 900 it becomes 1200 x 900 with
// bgLeft -200. Both base sizes are divisors and must not be zero.
void TiledAutoscaledBg::CoverScreen(float W, float H) {
    bgWidth = W;
    bgHeight = baseBgHeight * W / baseBgWidth;
    if (bgHeight < H) {
        bgWidth = baseBgWidth * H / baseBgHeight;
        bgHeight = H;
    }
    bgLeft = W * 0.5f - bgWidth * 0.5f;
    bgTop = H * 0.5f - bgHeight * 0.5f;
    wasBgSizeDetermined = true;
}

void TiledAutoscaledBg::InitBgTiles() {
    // Row by row, in the same order as texBgTiles: with 4 columns, row 1, column 2 is tile 6.
    rectBgTiles.assign(static_cast<size_t>(numTiles > 0 ? numTiles : 0), Rect{});
    for (int i = 0; i < tilesRows; ++i)
        for (int j = 0; j < tilesColumns; ++j)
            rectBgTiles[static_cast<size_t>(i * tilesColumns + j)] = {
                bgLeft + bgWidth / static_cast<float>(tilesColumns) * static_cast<float>(j),
                bgTop + bgHeight / static_cast<float>(tilesRows) * static_cast<float>(i),
                bgWidth / static_cast<float>(tilesColumns), bgHeight / static_cast<float>(tilesRows)};
}

std::vector<std::pair<const Texture*, Rect>> TiledAutoscaledBg::TilesOf(const std::string& sceneName, float width, float height) {
    std::vector<std::pair<const Texture*, Rect>> tiles;
    if (!SceneManager::SceneExists(sceneName)) return tiles;
    // The scene's objects as its load makes them, never woken: only their fields are read.
    // A file that can't be read is left to the scene's load to report, once.
    const std::string path = AssetRegistry::ContentRoot() + "/scenes/" + sceneName + ".json";
    std::string text;
    if (!ReadBoundedFile(path, FileCap::kContent, text)) return tiles;
    const LoadedObjects loaded = ContentLoader::LoadText(text, path, ObjectHome::Scene);
    for (const auto& o : loaded.objects) {
        TiledAutoscaledBg* bg = o->GetComponent<TiledAutoscaledBg>();
        if (!bg) continue;
        // OnAwake never runs on these objects, so its steps are repeated here, with the caller's
        // size in place of the screen's. Tiles without a texture are left out, and several
        // backgrounds in one scene are all added.
        bg->numTiles = bg->tilesColumns * bg->tilesRows;
        bg->CoverScreen(width, height);
        bg->InitBgTiles();
        for (size_t i = 0; i < bg->rectBgTiles.size() && i < bg->texBgTiles.size(); ++i)
            if (bg->texBgTiles[i]) tiles.emplace_back(bg->texBgTiles[i], bg->rectBgTiles[i]);
    }
    return tiles;
}

Rect TiledAutoscaledBg::GetRectFromBaseRect(const Rect& b) {
    // Lets other components ask before this one has woken. With the 1920 x 1440 background above,
    // the base point 512, 384 lands at 960, 540, the middle of the screen.
    if (!wasBgSizeDetermined) DetermineBgSize();
    return {b.x / baseBgWidth * bgWidth + bgLeft, b.y / baseBgHeight * bgHeight + bgTop, b.width / baseBgWidth * bgWidth,
            b.height / baseBgHeight * bgHeight};
}

void TiledAutoscaledBg::OnGUI() {
    // The same depth as guiDepth in OnAwake; change the two together.
    GUI::SetDepth(100);
    // Too few tiles (logged at creation): the ones that exist are drawn.
    const size_t n = std::min(rectBgTiles.size(), texBgTiles.size());
    for (size_t i = 0; i < n; ++i) GUI::DrawTexture(rectBgTiles[i], texBgTiles[i]);
}
