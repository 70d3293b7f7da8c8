// A scene with real physics, the real rope world, the pointer services and a main camera looking
// along +z at the rope plane z = 0, with builders for hanging tubes, a shredder and a machine.
#pragma once

#include "../e2e/Play.h"
#include "../platform/rope/RopeSceneFixture.h"

#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "input/PlayerController.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "tube/RopeSweepCut.h"
#include "tube/Shredder.h"
#include "tube/Tube.h"

#include <string>

struct TubesFixture : RopeSceneFixture {
    CameraAgent* camera = nullptr;
    PlayerController* player = nullptr;

    TubesFixture() { // the physics fixture has reset the process state (the screen is 1080x1920)
        Scene::BuildScope build(scene);
        GameObject* services = scene.CreateObject("Services");
        services->AddComponent<InputController>();
        player = services->AddComponent<PlayerController>();
        GameObject* cam = scene.CreateObject("Main Camera");
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({0, 0.5f, -4});
        auto* controller = services->AddComponent<CameraController>();
        controller->camera = camera = cam->AddComponent<CameraAgent>();
    }

    // One 0.02 s frame with the pointer events queued before it: exactly one fixed step.
    void Frame() { Frames(1); }
    void Frames(int n) { play::Frames(scene, n, 0.02f); }

    glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(camera->GetWorldToScreenPoint(world)); }

    // Press at `from`, drag in a few moves, release at `to` (screen pixels).
    void Swipe(glm::vec2 from, glm::vec2 to) { play::Swipe(scene, from, to, 3, 0.02f); }

    // A piece: a small box body, as the scene data's templates make.
    static Template PieceTemplate() {
        return Template{"Piece", [](GameObject& root) {
                            root.SetTag("Piece");
                            root.AddComponent<BoxCollider>()->SetSize(glm::vec3(0.05f));
                            root.AddComponent<Rigidbody>()->SetMass(0.05f);
                        }};
    }

    // A tube of `particles` particles 0.05 apart hanging from a nozzle at `top`, with its cutter.
    Tube* MakeTube(glm::vec3 top, int particles, int minElementIndex = 0) {
        Scene::BuildScope build(scene);
        GameObject* nozzle = scene.CreateObject("Nozzle");
        nozzle->transform().SetPosition(top);
        GameObject* go = scene.CreateObject("Tube", &nozzle->transform());
        auto* rope = go->AddComponent<Rope>();
        rope->cursorSpacing = 0.05f;
        rope->SetStraight(top, top - glm::vec3(0, 0.05f * float(particles - 1), 0), particles);
        rope->PinTo(0, nozzle->transform());
        auto* cutter = go->AddComponent<RopeSweepCut>();
        cutter->minElementIndex = minElementIndex;
        auto* tube = go->AddComponent<Tube>();
        tube->rope = rope;
        tube->ropeSweepCut = cutter;
        tube->piecesPrefabs.push_back(PieceTemplate());
        return tube;
    }

    TubeExtruder* MakeExtruder(Tube& tube, float speed, float maxLength) {
        auto* e = tube.transform().Parent()->gameObject()->AddComponent<TubeExtruder>();
        e->currentTube = &tube;
        e->speed = speed;
        e->maxLength = maxLength;
        e->Activate();
        return e;
    }

    // A shredder at `position` whose "Destroyer" box (a child) is `size` big.
    Shredder* MakeShredder(glm::vec3 position, glm::vec3 size) {
        Scene::BuildScope build(scene);
        GameObject* go = Object("Shredder", position);
        auto* shredder = go->AddComponent<Shredder>();
        GameObject* eater = Object("Destroyer", position, 0, &go->transform());
        eater->SetTag("Destroyer");
        eater->AddComponent<BoxCollider>()->SetSize(size);
        return shredder;
    }

    static int Joints(const RopeActor& rope) { // joined neighbours
        int n = 0;
        for (size_t i = 0; i + 1 < rope.Elements().size(); ++i)
            n += rope.Elements()[i].particleB == rope.Elements()[i + 1].particleA;
        return n;
    }
};
