// Scenes, loaded by name from content/scenes/NAME.json. Loading is asynchronous: a request
// returns an operation with a progress value, and the new scene replaces the current one at a
// frame boundary. Objects kept across scene changes live in a scene of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_load.h"
#include "engine/core/scene_object.h"

namespace bs {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    // Owned objects in creation order (roots and children alike).
    std::vector<std::unique_ptr<SceneObject>>& Objects() { return objects_; }
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

namespace SceneManager {
// The name of the current scene ("" before the first load).
const std::string& ActiveSceneName();
Scene& ActiveScene();
Scene& PersistentScene();

bool SceneExists(const std::string& name);
std::vector<std::string> ListScenes();  // sorted names of content/scenes/*.json

// Starts loading `name`; the scene replaces the current one at the end of the next frame.
// An unknown name logs an error, returns an empty handle and the current scene stays.
SceneLoad LoadSceneAsync(const std::string& name);
// Loads at once (start-up, tests): replaces the current scene before returning.
bool LoadScene(const std::string& name);
// Whether a load is waiting to complete.
bool IsLoading();
// How many scenes have become the current one so far: a change says a new screen is up.
uint64_t ActivationCount();

// Engine internals: run at the frame boundary.
void CompletePendingLoad();
// Destroys every scene, kept and current (tests, shutdown).
void Clear();
}  // namespace SceneManager

}  // namespace bs
