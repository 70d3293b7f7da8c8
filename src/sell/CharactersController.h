// CharactersController: the common base of the worker and customer spawners. Its active flag is kept
// for the station's activation; the characters work whether it is set or not.
// CharactersOf<T>: the spawning body both share, over the kind's own list, prefabs and spawn spot.
//
//   class WorkersController : public CharactersOf<Worker> { ... Characters() returns workers ... };
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "station/IActivateable.h"

#include <algorithm>
#include <vector>

#include <glm/vec3.hpp>

class CharactersController : public Component, public IActivateable {
public:
    bool IsActive() const override { return isActive; }
    void Activate() override { isActive = true; }
    void Deactivate() override { isActive = false; }

    virtual void CreateCharacter() = 0;
    // Creates or removes (oldest first) characters until there are `count`.
    virtual void CreateCharacters(int count) = 0;
    virtual void SetCharactersSpeed(float speed) = 0;
    virtual void ActivateSpeedUp() = 0;
    virtual void DeactivateSpeedUp() = 0;

    // The puff of smoke a character comes and goes in, a unit above `at`.
    static void PuffSmoke(glm::vec3 at);

protected:
    // A random one of `prefabs` (the draw comes before the spot is asked for); null when there are none.
    static const Template* PickPrefab(const std::vector<Template>& prefabs);

    bool isActive = false;
};

template <class T> class CharactersOf : public CharactersController {
public:
    void CreateCharacter() override {
        const Template* prefab = PickPrefab(Prefabs());
        if (!prefab) return;
        const glm::vec3 position = SpawnPosition();
        GameObject* go = scene().Instantiate(*prefab, &transform());
        go->transform().SetPosition(position);
        T* character = go->GetComponent<T>();
        if (!character) {
            scene().Destroy(go);
            return;
        }
        Characters().push_back(character);
        Adopt(*character);
        PuffSmoke(position);
    }

    void CreateCharacters(int count) override {
        std::vector<T*>& all = Characters();
        const int n = static_cast<int>(all.size());
        for (int i = n; i < count; ++i)
            CreateCharacter();
        if (n > count) {
            const int remove = n - std::max(count, 0);
            for (int i = remove - 1; i >= 0; --i)
                scene().Destroy(all[static_cast<size_t>(i)]->gameObject());
            all.erase(all.begin(), all.begin() + remove);
        }
    }

    void SetCharactersSpeed(float speed) override {
        for (T* c : Characters())
            c->SetSpeed(speed);
    }
    void ActivateSpeedUp() override {
        for (T* c : Characters())
            c->ActivateSpeedUp();
    }
    void DeactivateSpeedUp() override {
        for (T* c : Characters())
            c->DeactivateSpeedUp();
    }

protected:
    virtual std::vector<T*>& Characters() = 0; // oldest first
    virtual const std::vector<Template>& Prefabs() const = 0;
    virtual glm::vec3 SpawnPosition() const = 0;
    // The new character, already in the list, learns its controller.
    virtual void Adopt(T& character) = 0;
};
