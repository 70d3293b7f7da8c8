/*
 * Swaps the level object in the scene for one built from the starting or the random queue, and
 * keeps one overall number across both. LoadData must run after the template lists are filled and
 * before the first spawn, because it puts the saved level at the head of its queue. The spawn
 * methods pick a template and update the number, while SpawnLevel does the replacing and raises
 * the event.
 */
#include "core/LevelsGenerator.h"

#include "core/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"

void LevelsGenerator::OnCreate() {
    Instance = this;
    if (!loaded) LoadData(); // a builder that spawned during the build has loaded already
}

void LevelsGenerator::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelsGenerator::LevelSpawned() {
    OnLevelSpawned.Raise(currentLevel.Get());
}

void LevelsGenerator::Save() const {
    SaveStore::Save<int32_t>(SaveKey, currentLevelIndex);
}

void LevelsGeneratorPrefabs::LoadData() {
    loaded = true;
    const int s = StartingLevelPrefabsQueue.Count();
    const int c = SaveStore::Load<int32_t>(SaveKey, 0);
    // A number past both lists falls back to the last starting level. With 2 starting and 3 random
    // templates, a saved 4 fits as random 2 and stays 4, while a saved 9 becomes 1. The random
    // queue clamps c - s itself, so a save among the starting levels puts random template 0 at its
    // head.
    currentLevelIndex = RandomLevelPrefabsQueue.IsFits(c - s) ? c : std::clamp(c, 0, std::max(s - 1, 0));
    StartingLevelPrefabsQueue.Initialize(currentLevelIndex);
    RandomLevelPrefabsQueue.Initialize(c - s);
}

void LevelsGeneratorPrefabs::SpawnLevel(const Template* levelTemplate) {
    if (Level* old = currentLevel.Get()) {
        old->gameObject()->SetActive(false); // off at once: its lines stop, its views leave the camera
        scene().Destroy(old->gameObject());
    }
    // Cleared before the new object is built, so a null template leaves no current level and
    // raises no event; a template without a Level still raises it, with null.
    currentLevel = nullptr;
    if (!levelTemplate) return;
    GameObject* go = scene().Instantiate(*levelTemplate);
    currentLevel = go->GetComponent<Level>();
    if (!currentLevel.Get())
        Log::Error("LevelsGenerator: template '" + levelTemplate->name + "' builds no Level");
    LevelSpawned();
}

void LevelsGeneratorPrefabs::RespawnCurrentLevel() {
    if (IsEmpty()) return;
    if (StartingLevelPrefabsQueue.IsFits(currentLevelIndex)) {
        SpawnLevel(StartingLevelPrefabsQueue.CurrentLevel());
        currentLevelIndex = StartingLevelPrefabsQueue.CurrentLevelIndex();
    } else {
        SpawnLevel(RandomLevelPrefabsQueue.CurrentLevel());
        currentLevelIndex = StartingLevelPrefabsQueue.Count() + RandomLevelPrefabsQueue.CurrentLevelIndex();
    }
}

void LevelsGeneratorPrefabs::SpawnNextLevel() {
    if (IsEmpty()) return;
    const int next = currentLevelIndex + 1;
    // Without random levels the starting queue wraps: at index 1 of 2 templates, next is 2, the
    // queue refills and the number returns to 0.
    if (StartingLevelPrefabsQueue.IsFits(next) || RandomLevelPrefabsQueue.IsEmpty()) {
        const Template* t = StartingLevelPrefabsQueue.SelectNextLevelPrefab();
        currentLevelIndex = StartingLevelPrefabsQueue.CurrentLevelIndex();
        SpawnLevel(t);
    } else {
        // Coming from a starting level, the random queue's head has not been played yet: play it rather
        // than dropping it, so that the first cycle holds every random level once.
        const bool fromStarting = StartingLevelPrefabsQueue.IsFits(currentLevelIndex);
        if (!RandomLevelPrefabsQueue.IsInitialized) RandomLevelPrefabsQueue.Initialize();
        const Template* t = fromStarting ? RandomLevelPrefabsQueue.CurrentLevel()
                                         : RandomLevelPrefabsQueue.SelectNextLevelPrefab();
        // Set before SpawnLevel, so that OnLevelSpawned listeners read the new number.
        currentLevelIndex = StartingLevelPrefabsQueue.Count() + RandomLevelPrefabsQueue.CurrentLevelIndex();
        SpawnLevel(t);
    }
}

void LevelsGeneratorPrefabs::SpawnStartingLevel(int k) {
    if (IsEmpty() || !StartingLevelPrefabsQueue.IsFits(k)) return;
    currentLevelIndex = k;
    SpawnLevel(StartingLevelPrefabsQueue.SelectLevelPrefabBy(k));
}

void LevelsGeneratorPrefabs::SpawnRandomLevel(int k) {
    if (IsEmpty() || !RandomLevelPrefabsQueue.IsFits(k)) return;
    currentLevelIndex = StartingLevelPrefabsQueue.Count() + k;
    // Moves k to the head, so it isn't drawn again later in this cycle: [2, 0, 1] with k = 0
    // becomes [0, 2, 1].
    SpawnLevel(RandomLevelPrefabsQueue.SelectLevelPrefabBy(k));
}
