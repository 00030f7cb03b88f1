// Where the state of a run lives: every part of the engine and the game that keeps something
// from one call to the next keeps it in a slot of the current run's context, made on first use
// in that run and destroyed with it. A new run's context starts every part as it is declared,
// by construction; nothing has to be put back. A process that starts no run (a tool, a test of
// one piece) uses a context of its own, made on first use.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace bs {

// The engine's slots; the game numbers its own from kFirstGameSlot.
enum class RunSlot : int {
    Assets,
    Audio,
    Cameras,
    Engine,
    Focus,
    Gui,
    Http,
    Input,
    L10n,
    Lifecycle,
    Platform,
    Prefs,
    Random,
    Routines,
    Scenes,
    Sprites,
    Time,
    Wake,
};
inline constexpr int kFirstGameSlot = 32;
inline constexpr int kRunSlots = 96;

class RunContext {
public:
    RunContext() = default;
    // The parts go in the reverse order of their making: a part made later may use an earlier
    // one while it goes.
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    static RunContext& Current();
    // The context of the run that starts; nullptr: back to the process' own.
    static void MakeCurrent(RunContext* context);

    template <class T>
    T& Get(int slot) {
        assert(slot >= 0 && slot < kRunSlots);
        Part& p = parts_[static_cast<std::size_t>(slot)];
        if (!p.object) Make<T>(p);
        assert(p.type == &TypeTag<T>::id && "one slot, one type");
        return *static_cast<T*>(p.object);
    }

private:
    template <class T>
    struct TypeTag {
        static constexpr char id = 0;
    };
    struct Part {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
        const char* type = nullptr;
    };
    template <class T>
    void Make(Part& p) {
        assert(!dying_ && "a part used while its run's context goes");
        p.object = new T();
        p.destroy = [](void* o) { delete static_cast<T*>(o); };
        p.type = &TypeTag<T>::id;
        made_[count_++] = static_cast<int>(&p - parts_.data());
    }

    std::array<Part, kRunSlots> parts_{};
    std::array<int, kRunSlots> made_{};  // slots in the order their parts were made
    int count_ = 0;
    bool dying_ = false;
};

// The current run's part of type T in `slot`.
template <class T>
T& RunLocal(RunSlot slot) {
    return RunContext::Current().Get<T>(static_cast<int>(slot));
}
template <class T>
T& RunLocal(int gameSlot) {
    return RunContext::Current().Get<T>(gameSlot);
}

}  // namespace bs
