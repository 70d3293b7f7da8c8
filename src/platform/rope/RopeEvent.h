// RopeEvent<Args...>: the rope's own small multicast event, shaped like the engine's Event so that
// switching over is a rename.
//
//   RopeConnection c = rope.Torn.Subscribe([](RopeActor& r, const RopeTear& t) { ... });
//   c.Disconnect();   // safe at any time, also during Raise and after the event is gone
//
// Cost: Raise is one std::function call per subscriber and allocates nothing; Subscribe allocates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rope_detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Remove(uint64_t id) = 0;
};
} // namespace rope_detail

class RopeConnection {
public:
    RopeConnection() = default;
    RopeConnection(std::weak_ptr<rope_detail::EventCore> core, uint64_t id)
        : core_(std::move(core)), id_(id) {}
    void Disconnect() {
        if (auto c = core_.lock()) c->Remove(id_);
        core_.reset();
    }
    bool IsConnected() const { return !core_.expired(); }

private:
    std::weak_ptr<rope_detail::EventCore> core_;
    uint64_t id_ = 0;
};

template <class... Args> class RopeEvent {
public:
    using Handler = std::function<void(Args...)>;

    RopeEvent() : core_(std::make_shared<Core>()) {}
    RopeEvent(const RopeEvent&) = delete;
    RopeEvent& operator=(const RopeEvent&) = delete;

    [[nodiscard]] RopeConnection Subscribe(Handler handler) {
        const uint64_t id = ++core_->nextId;
        core_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler), true}));
        return RopeConnection(core_, id);
    }

    // Subscribers added during a Raise are first called by the next one; removed ones are not called.
    void Raise(Args... args) {
        std::shared_ptr<Core> keep = core_; // a handler may destroy the event's owner
        keep->raising++;
        const size_t count = keep->slots.size();
        for (size_t i = 0; i < count; ++i) {
            Slot* slot = keep->slots[i].get(); // stays put while handlers subscribe more
            if (slot->alive) slot->fn(args...);
        }
        if (--keep->raising == 0) keep->Compact();
    }

    size_t SubscriberCount() const {
        return size_t(
            std::count_if(core_->slots.begin(), core_->slots.end(), [](auto& s) { return s.alive; }));
    }

private:
    struct Slot {
        uint64_t id;
        Handler fn;
        bool alive;
    };
    struct Core : rope_detail::EventCore {
        std::vector<std::unique_ptr<Slot>> slots;
        uint64_t nextId = 0;
        int raising = 0;
        void Remove(uint64_t id) override {
            for (auto& s : slots)
                if (s->id == id) s->alive = false;
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return !s->alive; });
        }
    };
    std::shared_ptr<Core> core_;
};
