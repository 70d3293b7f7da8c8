// ModalWindow<Self>: a window of which there is one (`Instance`) that dims the screen behind it
// while it is open (the UI's dimmer).
//
//   class GameOverWindow : public ModalWindow<GameOverWindow> { ... };
#pragma once

#include "ui/windows/UIWindow.h"

// Shows or hides the UI's dimmer; nothing without a UI.
void DimBehindWindows(bool dimmed);

template <class Self> class ModalWindow : public UIWindow {
public:
    static inline Self* Instance = nullptr;

    void OnCreate() override {
        Instance = static_cast<Self*>(this);
        UIWindow::OnCreate();
    }
    void OnDestroy() override {
        UIWindow::OnDestroy();
        if (Instance == this) Instance = nullptr;
    }
    void Open() override { DimBehindWindows(true); }
    void Close() override { DimBehindWindows(false); }
};
