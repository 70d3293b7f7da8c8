// SettingToggle<Self>: what the sound and the vibration controllers share — one of each, the player's
// on/off choice kept in the save under a key (on for a new player) and saved the moment it changes.
// Views subscribe to `OnChanged`, raised when the choice is loaded (on creation) and whenever it is set,
// and read `Instance` once for a controller made before them.
//
//   class SoundController : public SettingToggle<SoundController> { ... };
//   Connection c = SoundController::OnChanged.Subscribe([](bool on) { ... });
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/save/SaveStore.h"

template <class Self> class SettingToggle : public Component {
public:
    static inline Self* Instance = nullptr;
    static inline Event<bool> OnChanged;

    bool IsOn() const { return on; }
    void SetOn(bool value) {
        on = value;
        Switched(value);
        OnChanged.Raise(value);
        SaveStore::Save(key, value);
    }
    void Toggle() { SetOn(!on); }

    void OnCreate() override {
        Instance = static_cast<Self*>(this);
        Load();
    }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

protected:
    explicit SettingToggle(const char* saveKey) : key(saveKey) {}
    void Load() {
        on = SaveStore::Load(key, true);
        OnChanged.Raise(on);
    }
    // The kind's own part of a switch (the sound stops what plays), done before the views hear of it.
    virtual void Switched(bool) {}

    bool on = true;

private:
    const char* key;
};
