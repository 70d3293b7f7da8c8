/*
 * Registers itself as the shared instance, sets the frame pacing on creation and deletes the save
 * file on request.
 */
#include "core/GameManager.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/save/SaveStore.h"

void GameManager::OnCreate() {
    Instance = this;
    SetQuality();
}

void GameManager::OnDestroy() {
    // If another manager has registered since, its entry is left alone.
    if (Instance == this) Instance = nullptr;
}

void GameManager::SetQuality() {
    Time::SetVSyncCount(0);
    Time::SetTargetFrameRate(60);
}

void GameManager::ClearAllSaves() {
    SaveStore::DeleteFile();
    Log::Error("Saves are deleted!");
}
