// A multicast event: other components add and remove handlers; only the owning class raises it.
// Handlers run in the order added. Raising allocates nothing, and a handler may add or remove
// handlers (itself included) while the event is being raised: removed ones are skipped at once,
// added ones first run at the next raise.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/function.h"

struct EventToken {
    uint32_t id = 0;  // 0: no handler
    bool operator==(const EventToken&) const = default;
};

template <class Owner, class... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler) {
        const EventToken token{++lastId_};
        if (raising_ > 0) pending_.push_back({token.id, std::move(handler)});
        else entries_.push_back({token.id, std::move(handler)});
        return token;
    }
    // Removing an unknown or already removed token does nothing.
    void Remove(EventToken token) {
        if (token.id == 0) return;
        for (auto* list : {&entries_, &pending_})
            for (auto& e : *list)
                if (e.id == token.id) {
                    e.id = 0;
                    if (raising_ == 0) Compact();
                    return;
                }
    }
    size_t HandlerCount() const {
        size_t n = 0;
        for (const auto* list : {&entries_, &pending_})
            for (const auto& e : *list) n += e.id != 0;
        return n;
    }

private:
    friend Owner;

    struct Entry {
        uint32_t id;
        Handler handler;
    };

    void Raise(const Args&... args) {
        ++raising_;
        // Index loop: entries added meanwhile wait in pending_, so this vector never grows here.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i)
            if (entries_[i].id != 0) entries_[i].handler(args...);
        if (--raising_ == 0) Compact();
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        for (auto& p : pending_)
            if (p.id != 0) entries_.push_back(std::move(p));
        pending_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    uint32_t lastId_ = 0;
    int raising_ = 0;
};
