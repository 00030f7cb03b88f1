// A hex world demo on the null backend: a 20 x 20 field of tile templates (water through the
// tile model selector, so its shores join up), a ladybug walking a sprite path with its walk
// clip, and a camera dragged now and then. Prints the frame CPU time (goal: under 1 ms), the
// heap allocations of a steady frame, the time to build the field and to change one tile.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/kit_sprite.h"
#include "engine/runtime/engine.h"
#include "world/draggable_camera.h"
#include "world/hex_field.h"
#include "world/movement_path.h"
#include "world/path_walker.h"

using namespace bs;
using Clock = std::chrono::steady_clock;

namespace {

// Adds no behaviour to DraggableXYCamera. AddCamera sets the inherited fields in code, and
// DescribeFields is left empty.
class DemoCamera : public DraggableXYCamera {
    BS_COMPONENT(DemoCamera, DraggableXYCamera)
};
BS_REGISTER_COMPONENT(DemoCamera);
void DemoCamera::DescribeFields(TypeBuilder<DemoCamera>&) {}

constexpr int kSize = 20;
// World distance between neighbouring columns and rows. BuildField shifts odd columns by half a
// row step so that the columns interlock.
constexpr float kColumnStep = 0.75f, kRowStep = 0.87f;
// Indexed by tile variant, so kWater must stay the position of HexWater. The 5s in MakeVariants
// and in main's tile changes match this length.
const char* kTerrains[] = {"HexGrass", "HexWater", "HexSand", "HexForest", "HexFlowers"};
constexpr uint8_t kWater = 1;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Blobs of terrain rather than noise, as a map would have.
std::vector<uint8_t> MakeVariants() {
    // Row by row: tile (r, c) is at r * kSize + c, the order BuildField undoes.
    std::vector<uint8_t> v(kSize * kSize);
    // Integer division makes patches 4 rows high and 5 columns wide. Row 5, column 12 gives (1 * 3
    // + 2 * 2) % 5 = 2, which is HexSand.
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) v[static_cast<size_t>(r * kSize + c)] = static_cast<uint8_t>(((r / 4) * 3 + (c / 5) * 2) % 5);
    // Scatters up to 60 single tiles over the patches; a tile may be hit twice. 400 would lie past
    // the end of `v` and 5 past kTerrains, so this relies on Range leaving out its upper bound.
    for (int i = 0; i < 60; ++i) v[static_cast<size_t>(Random::Range(0, kSize * kSize))] = static_cast<uint8_t>(Random::Range(0, 5));
    return v;
}

// Water gets its model from the set of its neighbours, so the field must hold every variant before
// the first tile is made. Other terrain is a plain copy of its template.
void BuildField(const HexField& field, HexTileModelSelector& water) {
    for (int i = 0; i < field.Area(); ++i) {
        const int r = i / kSize, c = i % kSize;
        SceneObject* tile = field.GetVariantOfTile(i) == kWater
                                ? water.CreateModelForNeighborsBitset6(field.GetNeighborsBitsetOfTile(i))
                                : Instantiate(AssetRegistry::GetTemplate(kTerrains[field.GetVariantOfTile(i)]), {});
        // Tile 45 is row 2, column 5: x = 3.75, and y = 1.74 - 0.435 = 1.305 because the column is
        // odd. A tile that could not be made is skipped here; main's error check comes after the
        // build.
        if (tile) tile->SetPosition({c * kColumnStep, r * kRowStep - (c & 1 ? kRowStep / 2 : 0), 0});
    }
}

// The object stays inactive while its components are added and filled, and is switched on last,
// with path, clip and speed in place.
void AddLadybug() {
    SceneObject* bug = CreateSceneObject("Ladybug");
    bug->SetActive(false);
    auto* sprite = bug->AddComponent<KitSprite>();
    sprite->SetSprite(AssetRegistry::Get<SpriteCollection>("critters"), "ladybug_1");
    auto* path = bug->AddComponent<SpriteMovementPath>();
    // Waypoints are taken from the object's own position, so it is moved to each corner in turn
    // and ends up at the last one. The z of -0.1 puts it slightly nearer the camera than the tiles
    // at 0.
    for (Vec3 p : {Vec3{2, 2, -0.1f}, Vec3{12, 3, -0.1f}, Vec3{11, 14, -0.1f}, Vec3{3, 12, -0.1f}}) {
        bug->SetPosition(p);
        path->AddWaypointFromCurrentTransform();
    }
    auto* animation = bug->AddComponent<Animation>();
    AnimationClip walk;
    walk.name = "walk";
    walk.frameSeconds = 0.15f;
    walk.spriteFrames = {"ladybug_1", "ladybug_2"};
    animation->clips.push_back(walk);
    auto* walker = bug->AddComponent<PathWalker>();
    walker->walkSpeed = 1.5f;
    // Must equal the name of the clip added above.
    walker->walkClip = "walk";
    bug->SetActive(true);
}

void AddCamera() {
    SceneObject* o = CreateSceneObject("Camera");
    o->SetActive(false);
    o->SetPosition({7, 8, -10});
    auto* camera = o->AddComponent<Camera>();
    camera->orthographicSize = 5;
    auto* touch = o->AddComponent<TouchScreen>();
    auto* drag = o->AddComponent<DemoCamera>();
    drag->touchScreen = touch;
    // The tile centres run from 0 to 14.25 in x and to 16.53 in y, so these limits hold the
    // camera's centre inside the field. Equal z limits pin its depth to the starting -10.
    drag->xMin = 3, drag->xMax = 12;
    drag->yMin = 3, drag->yMax = 14;
    drag->zMin = drag->zMax = -10;
    o->SetActive(true);
}

}  // namespace

int main() {
    AssetRegistry::SetContentRoot(BRAINSPROUTS_CONTENT_DIR);
    NullBackends null;
    null.renderer.recording = false;
    Engine::Init(null.Get());
    // A fixed seed, set before MakeVariants draws from it, so that runs measure the same field.
    Random::Seed(7);

    HexField field(MakeVariants(), kSize, kSize);
    SceneObject* selectorObject = Instantiate(AssetRegistry::GetTemplate("HexWaterModels"), {});
    auto* water = selectorObject ? selectorObject->GetComponent<HexTileModelSelector>() : nullptr;
    if (!water) {
        std::fprintf(stderr, "no HexWaterModels template\n");
        return 1;
    }
    // Started after the selector is found, so the figure covers making and placing the tiles but
    // not that lookup.
    const auto buildStart = Clock::now();
    BuildField(field, *water);
    const double buildMs = Ms(Clock::now() - buildStart);
    AddCamera();
    AddLadybug();
    // Figures from a field with missing pieces would mislead, so any error logged so far ends the
    // run.
    if (Log::ErrorCount() != 0) {
        std::fprintf(stderr, "the hex demo did not build cleanly\n");
        return 1;
    }

    for (int i = 0; i < 120; ++i) Engine::RunFrame();  // warm up: starts, rasterised sizes, caches

    const int frames = getenv("BENCH_FRAMES") ? atoi(getenv("BENCH_FRAMES")) : 3000;
    std::vector<double> frameMs;
    // Reserved before the allocation count is read; otherwise the growth of this vector would be
    // counted as the game's.
    frameMs.reserve(static_cast<size_t>(frames));
    const long long allocBefore = bench::allocations.load();
    for (int i = 0; i < frames; ++i) {
        // A drag across the field every two seconds: down, a few moves, up.
        const int phase = i % 120;
        // The finger moves 8 pixels a frame, from x = 300 at phase 0 to 540 at phase 30, then
        // stays up for the rest of the 120 frames.
        const Vec2 p{300.0f + 8.0f * static_cast<float>(phase), 320.0f};
        if (phase == 0) null.input.MouseDown(p);
        else if (phase < 30) null.input.MouseMove(p);
        else if (phase == 30) null.input.MouseUp(p);
        // The input calls stay outside the timed span, though their allocations, if any, are
        // counted.
        const auto start = Clock::now();
        Engine::RunFrame();
        frameMs.push_back(Ms(Clock::now() - start));
    }
    // Read before the sorting and printing, so that only the frame loop is counted.
    const long long allocs = bench::allocations.load() - allocBefore;
    std::sort(frameMs.begin(), frameMs.end());
    double sum = 0;
    for (double ms : frameMs) sum += ms;

    // Changing one tile keeps its own and its neighbours' sets right.
    const int changes = 100000;
    const auto changeStart = Clock::now();
    for (int i = 0; i < changes; ++i) field.SetTileVariant((i * 37) % field.Area(), static_cast<uint8_t>(i % 5));
    // Milliseconds times 1000 are microseconds: 5 ms for all 100000 changes would print as 0.050.
    const double changeUs = Ms(Clock::now() - changeStart) * 1000.0 / changes;

    std::printf("hex demo objects: %zu objects\n", AllSceneObjects().size());
    std::printf("hex demo frame CPU time, mean: %.3f ms\n", sum / frames);
    std::printf("hex demo frame CPU time, median: %.3f ms\n", frameMs[frameMs.size() / 2]);
    // The times are sorted, so with 3000 frames this is entry 2970, and the median above is entry
    // 1500.
    std::printf("hex demo frame CPU time, 99th percentile: %.3f ms\n", frameMs[frameMs.size() * 99 / 100]);
    std::printf("hex demo heap allocations per steady frame: %.3f 1/frame\n", static_cast<double>(allocs) / frames);
    std::printf("hex field build of 400 tiles: %.2f ms\n", buildMs);
    std::printf("hex tile variant change: %.3f us\n", changeUs);
    Engine::Shutdown();
    return 0;
}
