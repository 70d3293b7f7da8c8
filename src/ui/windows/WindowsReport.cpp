/*
 * Writes the names of what is open and the saved leaderboard rank into the report; without a
 * current scene the list is an empty array.
 */
#include "ui/windows/WindowsReport.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/save/PrefsStore.h"
#include "ui/windows/FakeLeaderboard.h"
#include "ui/windows/TutorialPopupWindow.h"
#include "ui/windows/TutorialWindow.h"
#include "ui/windows/UIWindow.h"

void AddWindowsReport(nlohmann::json& report) {
    nlohmann::json open = nlohmann::json::array();
    if (const Scene* scene = Scene::Current()) {
        // IsOpen decides for windows, so one still fading out is left out. The popup counts while
        // its object is active, its closing fade included.
        for (const UIWindow* w : scene->FindObjectsOfType<UIWindow>(/*includeInactive=*/true))
            if (w->IsOpen()) open.push_back(w->gameObject()->Name());
        for (const TutorialWindow* t : scene->FindObjectsOfType<TutorialWindow>())
            open.push_back(t->gameObject()->Name());
        for (const TutorialPopupWindow* p : scene->FindObjectsOfType<TutorialPopupWindow>())
            open.push_back(p->gameObject()->Name());
    }
    report["windows_open"] = open;
    const int32_t rank = PrefsStore::GetInt(FakeLeaderboard::saveKey, 0);
    // A rank of 0, the default when none is saved, or below becomes null.
    report["leaderboard_rank"] = rank > 0 ? nlohmann::json(rank) : nlohmann::json(nullptr);
}
