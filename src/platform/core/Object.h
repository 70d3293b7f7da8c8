// Object and Ref<T>: identity for things that can be destroyed while others point at them.
//
//   Ref<Piece> ref = piece;      // weak: reads empty once the piece has been destroyed
//   if (Piece* p = ref.Get()) ...
//
// Cost: one shared control block per object; a Ref is a pointer plus a shared_ptr copy.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

// dynamic_cast<T*>(p), as one type comparison when nothing can derive from T (it is final).
template <class T, class B> T* CastTo(B* p) {
    if constexpr (std::is_final_v<T>)
        return typeid(*p) == typeid(T) ? static_cast<T*>(p) : nullptr;
    else
        return dynamic_cast<T*>(p);
}

class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    // False from the end of the frame in which the object was destroyed.
    bool IsAlive() const { return *alive_; }
    const std::shared_ptr<bool>& AliveToken() const { return alive_; }

protected:
    void MarkDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), alive_(p ? p->AliveToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}

    T* Get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};
