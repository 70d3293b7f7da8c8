// LevelsGenerator: spawns level objects from templates — first the starting levels in their order,
// then random levels forever, never the same random level twice in a row — and keeps the overall
// level number ("currentLevelIndex") across sessions. LevelsGeneratorPrefabs is the concrete spawner.
//
//   auto* gen = go->AddComponent<LevelsGeneratorPrefabs>();
//   gen->StartingLevelPrefabsQueue.levelPrefabs = {tutorialLevel, secondLevel};
//   gen->RandomLevelPrefabsQueue.levelPrefabs = {a, b, c};
//   gen->SpawnNextLevel();      // replaces the current level object, raises OnLevelSpawned
//
// On creation it loads the number and prepares both queues (unless LoadData ran already); it spawns
// nothing by itself. The number is written on focus loss. The first random level after the starting
// ones is the random queue's head, played rather than skipped (docs/DECISIONS.md). Cost: a spawn builds one
// template; queue steps are O(templates).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "util/Utilities.h"

#include <algorithm>
#include <list>
#include <vector>

class Level;

class LevelsGenerator : public Component {
public:
    // Indices into the templates; the head of levelsIndices is the current level.
    template <class T> class LevelPrefabsQueue {
    public:
        virtual ~LevelPrefabsQueue() = default;

        std::vector<T> levelPrefabs; // scene data, in order
        std::list<int> levelsIndices;
        bool IsInitialized = false;

        int Count() const { return static_cast<int>(levelPrefabs.size()); }
        bool IsEmpty() const { return Count() == 0; }
        bool IsFits(int index) const { return index >= 0 && index < Count(); }
        // -1 before the queue has a current level.
        int CurrentLevelIndex() const { return levelsIndices.empty() ? -1 : levelsIndices.front(); }
        const T* CurrentLevel() const { return GetLevelPrefab(CurrentLevelIndex()); }
        const T* GetLevelPrefab(int index) const { return IsFits(index) ? &levelPrefabs[index] : nullptr; }

        void Initialize() {
            RefillIndicies();
            IsInitialized = true;
        }
        void Initialize(int currentLevelIndex) {
            if (IsEmpty())
                levelsIndices.clear(); // no template to make current
            else
                RefillIndicies(std::clamp(currentLevelIndex, 0, Count() - 1));
            IsInitialized = true;
        }
        const T* SelectLevelPrefabBy(int index) {
            levelsIndices.remove(index);
            levelsIndices.push_front(index);
            return GetLevelPrefab(index);
        }

        virtual void RefillIndicies() = 0;
        virtual void RefillIndicies(int currentLevelIndex) = 0;
        virtual const T* SelectNextLevelPrefab() = 0;
    };

    // After the last template it starts again at the first.
    template <class T> class LevelsQueueSequnetial : public LevelPrefabsQueue<T> {
    public:
        void RefillIndicies() override {
            this->levelsIndices.clear();
            for (int i = 0; i < this->Count(); ++i)
                this->levelsIndices.push_back(i);
        }
        void RefillIndicies(int c) override {
            if (c >= this->Count()) return RefillIndicies();
            this->levelsIndices.clear();
            for (int i = c; i < this->Count(); ++i)
                this->levelsIndices.push_back(i);
        }
        const T* SelectNextLevelPrefab() override {
            if (!this->IsInitialized) this->Initialize();
            if (!this->levelsIndices.empty()) this->levelsIndices.pop_front();
            if (this->levelsIndices.empty()) RefillIndicies();
            return this->CurrentLevel();
        }
    };

    // Every template once per cycle in a shuffled order; a new cycle leaves out the level just played.
    template <class T> class LevelsQueueRandom : public LevelPrefabsQueue<T> {
    public:
        int lastLevelIndex = -1;

        void RefillIndicies() override {
            this->levelsIndices.clear();
            FillIndiciesExcluding(this->Count() < 2 ? -1 : lastLevelIndex);
        }
        void RefillIndicies(int c) override {
            this->levelsIndices.clear();
            this->levelsIndices.push_back(c);
            FillIndiciesExcluding(c);
        }
        const T* SelectNextLevelPrefab() override {
            if (!this->IsInitialized) this->Initialize();
            lastLevelIndex = this->CurrentLevelIndex();
            if (!this->levelsIndices.empty()) this->levelsIndices.pop_front();
            if (this->levelsIndices.empty()) RefillIndicies();
            return this->CurrentLevel();
        }

    private:
        void FillIndiciesExcluding(int excluded) {
            std::vector<int> cycle;
            cycle.reserve(this->levelPrefabs.size());
            for (int i = 0; i < this->Count(); ++i)
                if (i != excluded) cycle.push_back(i);
            Utilities::Shuffle(cycle, [](int k) { return Random::Range(0, k); });
            this->levelsIndices.insert(this->levelsIndices.end(), cycle.begin(), cycle.end());
        }
    };

    static inline LevelsGenerator* Instance = nullptr;
    static constexpr const char* SaveKey = "currentLevelIndex";

    Ref<Level> currentLevel;
    int currentLevelIndex = 0; // starting levels 0..s-1, random level j is s + j
    Event<Level*> OnLevelSpawned;

    Level* CurrentLevel() const { return currentLevel.Get(); }
    void LevelSpawned();
    void Save() const;

    virtual int StartingLevelPrefabsCount() const = 0;
    virtual int RandomLevelPrefabsCount() const = 0;
    virtual bool IsEmpty() const = 0;
    void OnCreate() override;
    virtual void LoadData() {}
    virtual void RespawnCurrentLevel() = 0;
    virtual void SpawnNextLevel() = 0;
    virtual void SpawnStartingLevel(int startingLevelIndex) = 0;
    virtual void SpawnRandomLevel(int randomLevelIndex) = 0;

    void OnDestroy() override;
    void OnFocusLost() override { Save(); }

protected:
    bool loaded = false; // LoadData ran
};

// Level templates build a root object that carries a Level.
class LevelsGeneratorPrefabs : public LevelsGenerator {
public:
    LevelsQueueSequnetial<Template> StartingLevelPrefabsQueue; // scene data
    LevelsQueueRandom<Template> RandomLevelPrefabsQueue;       // scene data

    int StartingLevelPrefabsCount() const override { return StartingLevelPrefabsQueue.Count(); }
    int RandomLevelPrefabsCount() const override { return RandomLevelPrefabsQueue.Count(); }
    bool IsEmpty() const override {
        return StartingLevelPrefabsQueue.IsEmpty() && RandomLevelPrefabsQueue.IsEmpty();
    }
    void LoadData() override;
    void RespawnCurrentLevel() override;
    void SpawnNextLevel() override;
    void SpawnStartingLevel(int k) override;
    void SpawnRandomLevel(int k) override;

private:
    void SpawnLevel(const Template* levelTemplate);
};
