// A scene load as the screen that asked for it sees it: the scene's name, its progress (0, 0.9
// once the file is read, 1 when the scene is up) and whether it is done. SceneManager hands one
// out for every request; copies share the one load, which lives while anyone holds it.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace bs {

struct AsyncOperation {
    std::string sceneName;
    float progress = 0;  // 0 ... 1
    bool isDone = false;
};

// A shared handle to an AsyncOperation, empty when nothing was asked or the scene is unknown.
// Loads are asked for and read on the main thread only, so the count of holders is plain.
class SceneLoad {
public:
    SceneLoad() = default;
    SceneLoad(std::nullptr_t) {}
    // A new load of `sceneName` at progress 0, held by the handle returned.
    static SceneLoad Make(std::string sceneName = "") {
        SceneLoad load;
        load.shared_ = new Shared{{std::move(sceneName)}, 1};
        return load;
    }
    SceneLoad(const SceneLoad& other) : shared_(other.shared_) {
        if (shared_) ++shared_->holders;
    }
    SceneLoad(SceneLoad&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
    SceneLoad& operator=(SceneLoad other) noexcept {
        std::swap(shared_, other.shared_);
        return *this;
    }
    ~SceneLoad() { reset(); }

    void reset() {
        if (shared_ && --shared_->holders == 0) delete shared_;
        shared_ = nullptr;
    }
    AsyncOperation* operator->() const { return &shared_->operation; }
    AsyncOperation& operator*() const { return shared_->operation; }
    explicit operator bool() const { return shared_ != nullptr; }
    bool operator==(const SceneLoad& other) const { return shared_ == other.shared_; }
    bool operator==(std::nullptr_t) const { return shared_ == nullptr; }

private:
    struct Shared {
        AsyncOperation operation;
        int holders;
    };
    Shared* shared_ = nullptr;
};

}  // namespace bs
