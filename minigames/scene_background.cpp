#include "minigames/scene_background.h"

#include <algorithm>
#include <memory>

#include "engine/core/asset_adding.h"
#include "engine/core/bounded_file.h"
#include "engine/core/asset.h"
#include "engine/core/content_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/kit_sprite.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

using namespace bs;

BS_REGISTER_COMPONENT(SceneBackground);
void SceneBackground::DescribeFields(TypeBuilder<SceneBackground>& t) {
    t.Field("texBackground", &SceneBackground::texBackground);
    t.Field("depth", &SceneBackground::depth).Markers(CanBeZero | CanBeNegative);
}

namespace {
// Sprites come from sprite collections; a background texture becomes a collection of one
// sprite that reads the same file, made once per texture for the run.
SpriteCollection* CollectionFor(const Texture& tex) {
    // The registry name is built from the texture's name alone, so textures need distinct names or
    // they would share one collection.
    const std::string name = "texture:" + tex.name;
    if (auto* c = AssetRegistry::Get<SpriteCollection>(name, false)) return c;
    auto c = std::make_unique<SpriteCollection>();
    c->name = name;
    c->path = tex.path;
    c->placeholder = tex.placeholder;
    Sprite s;
    // Awake asks for the sprite by this name, so the two strings must stay equal.
    s.name = "background";
    s.path = tex.path;
    // The sprite kit's 100 units per world unit; only the proportions matter for covering.
    s.size = {std::max(tex.width, 1) / 100.0f, std::max(tex.height, 1) / 100.0f};
    c->sprites.push_back(std::move(s));
    return static_cast<SpriteCollection*>(AssetRegistry::Add(SpriteCollection::kKind, std::move(c)));
}
}  // namespace

// The larger of the two ratios covers both sides. A 4 x 3 picture in a 16 x 9 view gets max(4, 3)
// = 4 and becomes 16 x 12, losing 3 of its height. An empty size gives 1 instead of a division by
// zero.
float SceneBackground::CoverScale(Vec2 size, Vec2 view) {
    if (size.x <= 0 || size.y <= 0) return 1;
    return std::max(view.x / size.x, view.y / size.y);
}

void SceneBackground::PrepareFor(const std::string& sceneName) {
    IRenderer* renderer = Engine::Current().renderer;
    if (!renderer || !SceneManager::SceneExists(sceneName)) return;
    // The scene's objects as its load makes them, never woken: only their fields are read.
    // A file that can't be read is left to the scene's load to report, once.
    const std::string path = AssetRegistry::ContentRoot() + "/scenes/" + sceneName + ".json";
    std::string text;
    if (!ReadBoundedFile(path, FileCap::kContent, text)) return;
    const LoadedObjects loaded = ContentLoader::LoadText(text, path, ObjectHome::Scene);
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    for (const auto& o : loaded.objects) {
        const SceneBackground* bg = o->GetComponent<SceneBackground>();
        if (!bg || !bg->texBackground || bg->texBackground->width <= 0 || bg->texBackground->height <= 0) continue;
        // Covering the screen as FitToView makes it: the picture's proportions, centred.
        const Vec2 size{static_cast<float>(bg->texBackground->width), static_cast<float>(bg->texBackground->height)};
        const float k = CoverScale(size, {w, h});
        renderer->PreparePicture(bg->texBackground, {(w - size.x * k) * 0.5f, (h - size.y * k) * 0.5f, size.x * k, size.y * k});
    }
}

void SceneBackground::Awake() {
    if (!texBackground) {
        Log::Error("texBackground is null in SceneBackground on object " + ObjectName() + ". You should set it in the Inspector");
        return;
    }
    KitSprite* s = GetSceneObject()->GetComponent<KitSprite>();
    if (!s) s = GetSceneObject()->AddComponent<KitSprite>();
    s->SetSprite(CollectionFor(*texBackground), "background");
    sprite = s;
    FitToView();
}

void SceneBackground::LateUpdate() {
    if (Screen::Width() != fittedWidth || Screen::Height() != fittedHeight) FitToView();
}

void SceneBackground::FitToView() {
    KitSprite* s = sprite.get();
    const Camera* cam = Camera::Main();
    // Leaving before the fitted size is recorded keeps it at its old value, -1 at first, so
    // LateUpdate tries again each frame until a main camera exists.
    if (!s || !cam || Screen::Height() <= 0) return;
    fittedWidth = Screen::Width();
    fittedHeight = Screen::Height();
    const float viewH = 2 * cam->orthographicSize;
    const Vec2 view{viewH * static_cast<float>(fittedWidth) / static_cast<float>(fittedHeight), viewH};
    const Bounds local = s->LocalBounds();
    // Extents are half sizes, hence the doubling. The result replaces localScale below instead of
    // multiplying it, so repeated fits do not add up.
    const float k = CoverScale({local.extents.x * 2, local.extents.y * 2}, view);
    SceneObject* o = GetSceneObject();
    const Vec3 c = cam->GetSceneObject()->Position();
    o->SetPosition({c.x, c.y, depth});
    o->localScale = {k, k, 1};
}
