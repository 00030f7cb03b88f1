#include "demos/demo_scenes.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/imgui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "framework/assets.h"
#include "framework/audio_utils.h"
#include "framework/screen_gui.h"
#include "gui/gui_scale.h"
#include "gui/gui_utils.h"

using namespace bs;

// ---- DemoCutscene -----------------------------------------------------------------------

BS_REGISTER_COMPONENT(DemoCutscene);
void DemoCutscene::DescribeFields(TypeBuilder<DemoCutscene>& t) {
    t.Field("sceneOnLeave", &DemoCutscene::sceneOnLeave);
    t.Field("texSpeechBgLeft", &DemoCutscene::texSpeechBgLeft).Markers(CanBeNull);
    t.Field("texSpeechBgRight", &DemoCutscene::texSpeechBgRight).Markers(CanBeNull);
}

void DemoCutscene::SetupLayout() {
    CutsceneHorizontal::SetupLayout();
    const float s = GUIScale::Scale();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The portraits stand on the speech box, which is taller on a narrow screen.
    const float extra = NarrowSpeechExtra();
    rectPortraitLeft = GUIUtils::MakeRect(2, -172 - extra, 104, 104);
    rectPortraitRight = GUIUtils::MakeRect(-106, -172 - extra, 104, 104);
    rectSpeechLeft = {68 * s, h - (62 + extra) * s, w - 136 * s, (60 + extra) * s};
    rectSpeechRight = rectSpeechLeft;
}

// The demo's own bubble is optional for each side; without one the base class chooses the picture.
const Texture* DemoCutscene::SpeechBgTexture(bool onRight) const {
    const Texture* own = onRight ? texSpeechBgRight : texSpeechBgLeft;
    return own ? own : Cutscene::SpeechBgTexture(onRight);
}

// Keeps the text clear of the tail, which is on the left for a left speaker and on the right for a
// right one. With a 528 x 120 box and scale 2, k is 1.2, tail 48 and side 20: the text is 450 wide
// and starts 58 in on the left side's bubble, 20 in on the right side's.
Rect DemoCutscene::SpeechTextRect(const Rect& box, bool onRight) const {
    // The bubble's tail lies in the 40 units of its nine-sliced border on the speaker's side,
    // drawn at the scale that fits its 400 x 100 units into the box.
    const float s = GUIScale::Scale();
    const float k = std::min(box.width / 400, box.height / 100);
    const float tail = 40 * k, side = 10 * s;
    return {box.x + (onRight ? side : tail + side * 0.5f), box.y + 3 * s, box.width - tail - side * 1.5f, box.height - 6 * s};
}

void DemoCutscene::Leave() {
    // Escape pressed again while the scene loads must not start a second load.
    if (!loadingLevelProgress) loadingLevelProgress = SceneManager::LoadSceneAsync(sceneOnLeave);
}

// ---- DemoSceneCloser --------------------------------------------------------------------

BS_REGISTER_COMPONENT(DemoSceneCloser);
void DemoSceneCloser::DescribeFields(TypeBuilder<DemoSceneCloser>& t) {
    t.Field("sceneOnClose", &DemoSceneCloser::sceneOnClose);
    t.Field("hint", &DemoSceneCloser::hint).Markers(CanBeEmpty);
    t.Field("texHintBg", &DemoSceneCloser::texHintBg).Markers(CanBeNull);
    t.Requires<AudioSource>();
}

// Start only lays out: a new screen size runs it again.
void DemoSceneCloser::OnViewportChanged() {
    // Before Start has run there is nothing to redo, as Start will lay out for the size it finds.
    if (startCalled) Start();
}

void DemoSceneCloser::Start() {
    rectClose = GUIUtils::MakeRect(4, 4, 48, 48);
    rectHintBg = GUIUtils::MakeRectCentered(-160, 8, 320, 36);
    rectHint = GUIUtils::MakeRectCentered(-150, 8, 300, 36);
}

void DemoSceneCloser::Close() {
    if (!loadingLevelProgress) loadingLevelProgress = SceneManager::LoadSceneAsync(sceneOnClose);
}

void DemoSceneCloser::Update() {
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back)) Close();
}

void DemoSceneCloser::OnGUI() {
    Assets* assets = Assets::Instance();
    ScreenGUI::SetSkin();
    // While this reports blocked, neither the hint nor the button is drawn, so no further click
    // can reach Close from here.
    if (ScreenGUI::IsBlocked(loadingLevelProgress)) return;
    if (!hint.empty()) {
        GUI::DrawTexture(rectHintBg, texHintBg);
        GUIUtils::DrawLabelCentered(rectHint, hint);
    }
    if (GUIUtils::DrawButton(rectClose, nullptr, CustomStyle::BTN_CLOSE)) {
        AudioUtils::PlaySound(GetComponent<AudioSource>(), assets ? assets->audioButtonPress : nullptr);
        Close();
    }
}

// ---- DemoHexField -----------------------------------------------------------------------

BS_REGISTER_COMPONENT(DemoHexField);
void DemoHexField::DescribeFields(TypeBuilder<DemoHexField>& t) {
    // A size below 1 is reported once when the field is made, with the scene and both fields.
    t.Field("rows", &DemoHexField::rows).Markers(CanBeZero | CanBeNegative);
    t.Field("columns", &DemoHexField::columns).Markers(CanBeZero | CanBeNegative);
    t.Field("templatesTerrain", &DemoHexField::templatesTerrain);
    t.Field("waterVariant", &DemoHexField::waterVariant).Markers(CanBeZero);
    t.Field("waterModels", &DemoHexField::waterModels).Markers(CanBeNull);
    t.Field("popSeconds", &DemoHexField::popSeconds);
}

namespace {
// Blobs of one terrain rather than noise, as a map has, with a few odd tiles among them.
std::vector<uint8_t> MakeVariants(int rows, int columns, int kinds) {
    // Blocks of 4 rows by 5 columns share a variant. With 4 kinds, row 5 and column 11 give (1 * 3
    // + 2 * 2) % 4 = 3.
    std::vector<uint8_t> v(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) v[static_cast<size_t>(r * columns + c)] = static_cast<uint8_t>(((r / 4) * 3 + (c / 5) * 2) % kinds);
    // One draw for every seven tiles, 14 on a 10 x 10 field. A draw may hit a tile twice or pick
    // the kind it already has, so fewer may really change.
    for (size_t i = 0; i < v.size() / 7; ++i)
        v[static_cast<size_t>(Random::Range(0, static_cast<int>(v.size())))] = static_cast<uint8_t>(Random::Range(0, kinds));
    return v;
}
}  // namespace

// An early return leaves field_ null, which the lookup and tap methods test for. Otherwise all
// variants are in place before the first tile is built, since a water tile looks at its
// neighbours' variants.
void DemoHexField::OnAwake() {
    if (rows < 1 || columns < 1) {
        Log::Error(PrintScriptLocation() + " in scene " + SceneManager::ActiveSceneName() + ": fields rows and columns are " +
                   std::to_string(rows) + " and " + std::to_string(columns) + "; a hex field needs at least 1 of each");
        return;
    }
    if (templatesTerrain.empty()) return;  // reported by the set-up check
    field_ = std::make_unique<HexField>(MakeVariants(rows, columns, static_cast<int>(templatesTerrain.size())), rows, columns);
    tiles_.assign(static_cast<size_t>(field_->Area()), {});
    for (int i = 0; i < field_->Area(); ++i) BuildTile(i);
}

// Splits a row-by-row index and places the tile relative to this object. With 5 columns, index 13
// is row 2, column 3: three column steps across and 1.5 row steps up.
Vec3 DemoHexField::TilePosition(int index) const {
    const int r = index / columns, c = index % columns;
    // Odd columns sit half a tile lower.
    return GetSceneObject()->Position() + Vec3{c * COLUMN_STEP, r * ROW_STEP - (c & 1 ? ROW_STEP / 2 : 0), 0};
}

SceneObject* DemoHexField::TileObject(int index) const {
    if (!field_ || index < 0 || index >= field_->Area()) return nullptr;
    return tiles_[static_cast<size_t>(index)].get();
}

// Replaces whatever stands at the index, which must be within the field. The slot is emptied
// first, so it stays null if no model can be made. Water uses the neighbour-dependent models when
// they are set; without them it falls back to the template of the same number.
void DemoHexField::BuildTile(int index) {
    auto& slot = tiles_[static_cast<size_t>(index)];
    if (SceneObject* old = slot.get()) Destroy(old);
    slot = {};
    const uint8_t variant = field_->GetVariantOfTile(index);
    SceneObject* tile = nullptr;
    if (variant == waterVariant && waterModels) {
        tile = waterModels->CreateModelForNeighborsBitset6(field_->GetNeighborsBitsetOfTile(index));
    } else if (variant < templatesTerrain.size()) {
        tile = Instantiate(templatesTerrain[variant].get(), {});
    }
    if (!tile) return;
    // The model selector turns its models at the origin; keep that turn where the tile goes.
    tile->SetPosition(TilePosition(index));
    tile->SetParent(GetSceneObject());
    slot = tile;
}

// Inverts TilePosition by guessing a column and row, then comparing centres. Rounding alone isn't
// enough, as neighbouring columns are staggered, so up to nine candidates are tried. Returns -1
// off the field.
int DemoHexField::TileAt(Vec3 world) const {
    if (!field_) return -1;
    const Vec3 origin = GetSceneObject()->Position();
    const int c0 = static_cast<int>(std::lround((world.x - origin.x) / COLUMN_STEP));
    int best = -1;
    float bestDistance = 0;
    // The nearest centre among the tiles around the guess is the hexagon the point is in.
    for (int c = c0 - 1; c <= c0 + 1; ++c) {
        if (c < 0 || c >= columns) continue;
        // Undoes the half step by which odd columns are lowered: a point 1.5 row steps up in such
        // a column rounds to row 2.
        const float shift = c & 1 ? ROW_STEP / 2 : 0;
        const int r0 = static_cast<int>(std::lround((world.y - origin.y + shift) / ROW_STEP));
        for (int r = r0 - 1; r <= r0 + 1; ++r) {
            if (r < 0 || r >= rows) continue;
            const Vec3 p = TilePosition(r * columns + c);
            // Squared distance in the plane, without a root; the limit of 0.25 below therefore
            // means half a world unit.
            const float d = (p.x - world.x) * (p.x - world.x) + (p.y - world.y) * (p.y - world.y);
            if (best < 0 || d < bestDistance) best = r * columns + c, bestDistance = d;
        }
    }
    // Beyond the outer half tile a point is off the field.
    return best >= 0 && bestDistance <= 0.25f ? best : -1;
}

// Moves the tile to the next kind, wrapping from the last to the first. An index of -1, as TileAt
// gives for a miss, is ignored.
void DemoHexField::OnTileTapped(int index) {
    if (!field_ || index < 0 || index >= field_->Area() || templatesTerrain.empty()) return;
    const auto kinds = static_cast<int>(templatesTerrain.size());
    // The variant must change before the rebuild, because BuildTile reads it for this tile and for
    // its neighbours' shores.
    field_->SetTileVariant(index, static_cast<uint8_t>((field_->GetVariantOfTile(index) + 1) % kinds));
    // Water shores depend on the neighbours, so they are made again with the tile.
    field_->ForAllTileNeighborsAndTileItself(index, [this](int, int, int i) { BuildTile(i); });
    // Looked up only now: the rebuild has replaced the object that was tapped.
    if (SceneObject* tile = TileObject(index)) {
        tile->SetPosition(tile->Position() + Vec3{0, 0, -0.05f});  // in front of its neighbours while it pops
        StartRoutine(Pop(tile));
    }
}

// Scales the tile up to 1.25 and back over popSeconds, then restores the exact scale and takes
// back the 0.05 that OnTileTapped moved it forward. The Ref is resolved again after every wait,
// since another tap can destroy the tile in mid-pop; the routine then simply ends.
Routine DemoHexField::Pop(Ref<SceneObject> tile) {
    const Vec3 base = tile ? tile->localScale : Vec3{1, 1, 1};
    const float start = Time::time();
    while (SceneObject* t = tile.get()) {
        // A duration of zero or less counts as finished at once, which also avoids the division.
        const float u = popSeconds > 0 ? (Time::time() - start) / popSeconds : 1.0f;
        if (u >= 1) {
            t->localScale = base;
            t->SetPosition(t->Position() + Vec3{0, 0, 0.05f});
            break;
        }
        // Up and back down, eased at both ends.
        const float k = 1 + 0.25f * std::sin(u * 3.14159265f);
        t->localScale = base * k;
        co_await NextFrame{};
    }
}

// ---- DemoHexCamera ----------------------------------------------------------------------

BS_REGISTER_COMPONENT(DemoHexCamera);
void DemoHexCamera::DescribeFields(TypeBuilder<DemoHexCamera>& t) {
    t.Field("field", &DemoHexCamera::field);
    t.Field("followFinger", &DemoHexCamera::followFinger);
    t.Requires<Camera>();
}

void DemoHexCamera::Start() {
    // The world size of a pixel depends on the viewport, so this is taken again whenever the
    // viewport changes. Without followFinger the drag speed keeps its set value.
    if (Camera* camera = GetComponent<Camera>(); camera && followFinger) cameraDragSpeed = camera->WorldUnitsPerPixel();
    ApplyCameraLimits();
}

void DemoHexCamera::OnViewportChanged() {
    if (startCalled) Start();
}

// Turns the tap into a world point and lets the field find the tile; a tap beside the field ends
// in OnTileTapped's range check.
void DemoHexCamera::OnTap(Vec3 pos) {
    Camera* camera = GetComponent<Camera>();
    DemoHexField* f = field.get();
    if (!camera || !f) return;
    f->OnTileTapped(f->TileAt(camera->ScreenToWorldPoint(pos)));
}
