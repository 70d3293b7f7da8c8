// UpgradeIndicator: the icon on a station label that pulses and wobbles while the station's next
// step is affordable. Show/Hide switch its object; the animation runs exactly while it is active.
//
//   indicator->image = &icon->transform();   indicator->power = 2;
//   indicator->Show();
//
// Two endless tween sequences with the indicator as id (a pulse and a wobble), ease in-out sine.
#pragma once

#include "platform/core/Component.h"

class Transform;

class UpgradeIndicator : public Component {
public:
    Transform* image = nullptr; // the icon that is scaled and rotated (scene data)
    float duration = 1;         // one pulse and one wobble, seconds
    float power = 2;            // pulse scale factor; also multiplies the wobble angles
    float initialScale = 1;     // the icon's local x scale, captured on creation

    void Show();
    void Hide();
    void StartShake();
    void StopShake();

    void OnCreate() override;
    void OnEnable() override { StartShake(); }
    void OnDisable() override { StopShake(); }
    void OnDestroy() override;
};
