// UIWindow: base of every window. Opens and closes at once or with a short alpha-and-scale animation
// on unscaled time; opening any window closes every other open one (OnOpen).
//
//   hud->OpenAnimated();      // IsOpen at once; fades in over animTime
//   hud->CloseNow();          // inactive, alpha 0, scale 0.9
//
// Subclasses set their Instance in OnCreate before calling UIWindow::OnCreate, react to being opened
// or closed in Open/Close, and subscribe their listeners in SignEvents / drop them in RemoveEvents.
// IsOpen and the subscriptions change at the start of a sequence, never at its end.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <glm/vec3.hpp>

class CanvasGroup;
class GameObject;
class RectTransform;

// The open/close animation of a window (also used by the tutorial popup, which is no UIWindow): eases
// the group's alpha and the rect's scale out-back, clamped, over `animTime` of unscaled time, and
// deactivates `owner` when the alpha is 0 or less at the end — the curve's end, reached after about
// 37 % of animTime (the overshoot is cut off), so an invisible window takes no touches.
Routine MenuAnimation(GameObject* owner, CanvasGroup* group, RectTransform* rect, float animTime,
                      float endAlpha, glm::vec3 endScale);

class UIWindow : public Component {
public:
    float animTime = 0.3f;     // scene data
    bool closeOnStart = false; // scene data
    static inline Event<UIWindow*> OnOpen;

    CanvasGroup* canvasGroup = nullptr; // taken from the own object on creation
    RectTransform* baseRect = nullptr;  // likewise
    RoutineHandle menuAnimation;

    bool IsOpen() const { return isOpen; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    virtual void OpenNow();
    virtual void OpenAnimated();
    virtual void Open() {}
    virtual void CloseNow();
    virtual void CloseAnimated();
    virtual void Close() {}
    virtual void SignEvents() {}
    virtual void RemoveEvents() {}

    void StartMenuAnimation(float endAlpha, glm::vec3 endScale);
    void StopMenuAnimation();

protected:
    void SetAlpha(float a);
    float Alpha() const;
    void SetScale(glm::vec3 s);
    glm::vec3 Scale() const;

    bool isOpen = false;

private:
    Connection onOpenConnection;
};
