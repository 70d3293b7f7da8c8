// The pointer probes the frame dispatcher sends to the level controller, behind an interface so
// that the dispatcher works (and does nothing) before a level controller exists.
#pragma once

class ILevelProbes {
public:
    virtual ~ILevelProbes() = default;
    virtual bool TryDetectSelectable() = 0;
    virtual bool TryCreateJelly() = 0;
    virtual bool TryDetectLine() = 0;
    virtual bool TryDetectMoveable() = 0;
    virtual bool TryClearMoveable() = 0;

    // The level controller registers itself on creation and clears itself on destruction.
    static ILevelProbes* Current() { return current_; }
    static void SetCurrent(ILevelProbes* p) { current_ = p; }

private:
    static inline ILevelProbes* current_ = nullptr;
};
