// The game scene from data/level.json with line 0 bought and running, its tubes machine stopped so
// that only the pieces a test drops reach the conveyor, and no workers, so that what the container
// bakes stays in its backpack.
#pragma once

#include "../core/LevelControllerFixture.h"
#include "container/AutoBaker.h"
#include "container/Container.h"
#include "container/ContainerCounters.h"
#include "container/Conveyor.h"
#include "economy/MoneyVault.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "station/Backpack.h"
#include "station/Sellable.h"
#include "tube/TubesMachine.h"

namespace containertest {

class ContainerTest : public leveltest::LevelControllerTest {
protected:
    void BuildRunning(const std::function<void(leveltest::Json&)>& edit = {}) {
        Build([&](leveltest::Json& j) {
            for (leveltest::Json& l : j["lines"])
                for (leveltest::Json& u : l["sellArea"]["upgrades"])
                    u["workersCount"] = 0;
            if (edit) edit(j);
        });
        line = Line(0);
        ASSERT_TRUE(line->TryToBuy());
        line->tubesMachine()->Deactivate();
        container = line->container();
        ASSERT_NE(container, nullptr);
        ASSERT_NE(line->conveyor, nullptr);
        ASSERT_NE(container->backpack, nullptr);
    }

    // A piece of the line's own kind, resting free in the world at `world`.
    Rigidbody* DropPiece(const glm::vec3& world) {
        const Template* prefab = line->tubesMachine()->RandomPiecePrefab();
        EXPECT_NE(prefab, nullptr);
        GameObject* go = scene->Instantiate(*prefab);
        go->transform().SetPosition(world);
        return go->GetComponent<Rigidbody>();
    }
    // Where a piece is put on the belt: just above its first end.
    glm::vec3 BeltStart() const {
        const BoxCollider* belt = line->conveyor->renderer->gameObject()->GetComponent<BoxCollider>();
        const Bounds b = belt->GetBounds();
        return {b.Min().x + 0.2f, b.Max().y + 0.06f, b.center.z};
    }
    // Pieces held by the container at once, laid out in its pile box.
    void FillWith(int count) {
        for (int i = 0; i < count; ++i) {
            const glm::vec3 local =
                container->pile.pileBox.Min() +
                glm::vec3(0.1f + 0.13f * (i % 14), 0.06f + 0.13f * (i / 196), 0.1f + 0.13f * ((i / 14) % 14));
            ASSERT_TRUE(container->AddPiece(DropPiece(container->transform().TransformPoint(local))));
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // The counters over a container.
    static const ContainerCounters& Counters(const Container* c) {
        return *c->gameObject()->GetComponentInChildren<ContainerCounters>(/*includeInactive=*/true);
    }

    ProductionLine* line = nullptr;
    Container* container = nullptr;
};

} // namespace containertest
