// LoadingWindow: covers the screen with a spinning loader from game start until the publisher SDK is
// ready: it opens on VelorinManager::OnWaiting, and opening the HUD then closes it (one open window
// at a time).
//
//   LoadingWindow::Instance->OpenAnimated();   // spinner turns, the background dims
#pragma once

#include "ui/windows/UIWindow.h"

class LoadingWindow : public UIWindow {
public:
    static inline LoadingWindow* Instance = nullptr;

    struct Loader {
        RectTransform* rectTransform = nullptr; // the spinning image
        float cycleDuraration = 0.2f;           // seconds per full clockwise turn

        void Play(); // endless turns; tween id: the rect transform
        void Stop(); // stops where it is
    };
    Loader loader; // scene data

    void OnCreate() override;
    void OnDestroy() override;
    void Open() override;
    void Close() override;

private:
    Connection waiting;
};
