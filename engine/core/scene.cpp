#include "engine/core/scene.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/content_loader.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/run_context.h"

namespace bs {

namespace fs = std::filesystem;

namespace {
struct State {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    SceneLoad pending;
    std::unique_ptr<Scene> staged;  // parsed, waiting for the next frame boundary
    uint64_t activations = 0;
};
State& S() { return RunLocal<State>(RunSlot::Scenes); }

fs::path ScenePath(const std::string& name) { return fs::path(AssetRegistry::ContentRoot()) / "scenes" / (name + ".json"); }

std::unique_ptr<Scene> Build(const std::string& name) {
    auto scene = std::make_unique<Scene>(name);
    LoadedObjects loaded = ContentLoader::LoadFile(ScenePath(name).string(), ObjectHome::Scene);
    for (auto& o : loaded.objects) scene->Objects().push_back(std::move(o));
    return scene;
}

void Activate(std::unique_ptr<Scene> scene) {
    Lifecycle::FlushDestroyed();
    Lifecycle::DestroyAll(*S().active);
    S().active = std::move(scene);
    ++S().activations;
    // Awake and OnEnable object by object; objects made meanwhile are awakened as they are made.
    auto& objects = S().active->Objects();
    const size_t count = objects.size();
    std::vector<SceneObject*> initial;
    initial.reserve(count);
    for (size_t i = 0; i < count; ++i) initial.push_back(objects[i].get());
    for (SceneObject* o : initial)
        if (o->IsLive() && !o->Parent()) Lifecycle::Awaken(o);
}
}  // namespace

namespace SceneManager {

const std::string& ActiveSceneName() { return S().active->Name(); }
Scene& ActiveScene() { return *S().active; }
Scene& PersistentScene() { return *S().persistent; }

bool SceneExists(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    std::error_code ec;  // a name too long for the file system is no scene, not an exception
    // A link to nothing is a scene that can't be read, and its load says so.
    return fs::exists(fs::symlink_status(ScenePath(name), ec));
}

std::vector<std::string> ListScenes() {
    std::vector<std::string> names;
    const fs::path dir = fs::path(AssetRegistry::ContentRoot()) / "scenes";
    std::error_code ec;
    // With the error code, a missing directory gives an empty list instead of an exception.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

SceneLoad LoadSceneAsync(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: there is no scene of that name");
        return nullptr;
    }
    SceneLoad op = SceneLoad::Make(name);
    if (S().pending) S().pending->progress = 0;  // a later request replaces an earlier one
    S().pending = op;
    S().staged.reset();
    return op;
}

bool LoadScene(const std::string& name) {
    if (!SceneExists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: there is no scene of that name");
        return false;
    }
    S().pending.reset();
    S().staged.reset();
    Activate(Build(name));
    return true;
}

bool IsLoading() { return static_cast<bool>(S().pending); }
uint64_t ActivationCount() { return S().activations; }

void CompletePendingLoad() {
    auto op = S().pending;
    if (!op) return;
    if (!S().staged) {
        // First boundary: read and build the objects; the switch comes at the next one.
        S().staged = Build(op->sceneName);
        op->progress = 0.9f;
        return;
    }
    // Cleared before Activate, so that a load requested while the new objects awaken stays pending
    // instead of being wiped.
    S().pending.reset();
    Activate(std::move(S().staged));
    op->progress = 1;
    op->isDone = true;
}

void Clear() {
    S().pending.reset();
    S().staged.reset();
    Lifecycle::FlushDestroyed();
    Lifecycle::DestroyAll(*S().active);
    Lifecycle::DestroyAll(*S().persistent);
    // An empty scene takes its place, so ActiveScene still has an object to refer to.
    S().active = std::make_unique<Scene>("");
}

}  // namespace SceneManager
}  // namespace bs
