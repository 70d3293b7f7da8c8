// TutorialPopupWindow: the closing card of the first-run tutorial, also opened from the settings
// window. It animates like a window but is none: it opens over whatever window is open and takes no
// part in the one-open-window rule. It opens by itself when the level controller's tutorial finishes.
//
//   TutorialPopupWindow::Instance->OpenAnimated();   // its close button closes it again
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <glm/vec3.hpp>

class CanvasGroup;
class HyperCasualButton;
class RectTransform;

class TutorialPopupWindow : public Component {
public:
    static inline TutorialPopupWindow* Instance = nullptr;

    float animTime = 0.3f;    // scene data
    bool closeOnStart = true; // scene data
    HyperCasualButton* closeButton = nullptr;
    CanvasGroup* canvasGroup = nullptr; // taken from the own object on creation
    RectTransform* baseRect = nullptr;
    RoutineHandle menuAnimation;

    void OpenAnimated();
    void CloseAnimated();
    void StartMenuAnimation(float endAlpha, glm::vec3 endScale);
    void StopMenuAnimation();
    void OnCloseButtonClick();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SignClose();
    Connection tutorialFinished;
    Connection closeClick;
};
