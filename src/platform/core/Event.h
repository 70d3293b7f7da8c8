// Event<Args...>: synchronous multicast notification.
//
//   Connection c = onChanged.Subscribe([](int v) { ... });
//   onChanged.Raise(3);
//   c.Disconnect();            // safe at any time, also during Raise and after the event died
//
// Subscribers added during a Raise are first called by the next Raise; subscribers removed during a
// Raise are not called again. Cost: Raise is one indirect call per subscriber.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Remove(uint64_t id) = 0;
};
} // namespace detail

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}

    void Disconnect() {
        if (auto c = core_.lock()) c->Remove(id_);
        core_.reset();
    }
    bool IsConnected() const { return !core_.expired() && id_ != 0; }

private:
    std::weak_ptr<detail::EventCore> core_;
    uint64_t id_ = 0;
};

// Disconnects when it goes out of scope or is reassigned.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::exchange(o.c_, {});
        }
        return *this;
    }
    ~ScopedConnection() { c_.Disconnect(); }
    void Disconnect() { c_.Disconnect(); }
    bool IsConnected() const { return c_.IsConnected(); }

private:
    Connection c_;
};

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Subscribe(Handler h) {
        uint64_t id = ++core_->nextId;
        core_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(h), true}));
        return Connection(core_, id);
    }

    void Raise(Args... args) {
        std::shared_ptr<Core> keep = core_; // a handler may destroy the event's owner
        Core& c = *keep;
        c.raising++;
        const size_t n = c.slots.size();
        for (size_t i = 0; i < n; ++i) {
            Slot* s = c.slots[i].get();
            if (s->alive) s->fn(args...);
        }
        if (--c.raising == 0) c.Compact();
    }

    void Clear() {
        for (auto& s : core_->slots)
            s->alive = false;
        core_->dirty = true;
        if (core_->raising == 0) core_->Compact();
    }
    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto& s : core_->slots)
            n += s->alive ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        uint64_t id;
        Handler fn;
        bool alive;
    };
    struct Core : detail::EventCore {
        std::vector<std::unique_ptr<Slot>> slots;
        uint64_t nextId = 0;
        int raising = 0;
        bool dirty = false;
        void Remove(uint64_t id) override {
            for (auto& s : slots)
                if (s->id == id && s->alive) {
                    s->alive = false;
                    dirty = true;
                }
            if (raising == 0) Compact();
        }
        void Compact() {
            if (!dirty) return;
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return !s->alive; });
            dirty = false;
        }
    };
    std::shared_ptr<Core> core_;
};
