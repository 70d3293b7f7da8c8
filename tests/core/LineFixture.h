// A scene with gold, a real save store in a temp directory, and helpers that build levels and lines
// the way the scene data does, with hand-written upgrade lists.
#pragma once

#include "../e2e/Play.h"
#include "TestState.h"
#include "container/Container.h"
#include "core/Level.h"
#include "core/ProductionLine.h"
#include "economy/CurrencyController.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Physics.h"
#include "platform/save/SaveStore.h"
#include "platform/tween/Tween.h"
#include "sell/SellArea.h"
#include "station/ILevelTag.h"
#include "station/ITextLabel.h"
#include "station/IUpgradeInfoPanel.h"
#include "station/UpgradeMode.h"
#include "tube/TubesMachine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace linetest {

namespace fs = std::filesystem;

// One row of a hand-written upgrade list. Price and income are pairs whose value runs from the
// first number to the second: with an income of {3, 5} a station pays 3 at progress 0 and 5 once
// fully upgraded. Income may be left out and is then zero.
struct Step {
    glm::vec2 price;
    int targetProgress;
    glm::vec2 income{0.f};
};

// Entry 0 is the starting state; the rest are bought.
template <class Record> std::vector<Record> Records(const std::vector<Step>& steps) {
    // Record must be default-constructible and have these four fields; its other fields keep their
    // defaults. The index goes into the description, so entry 1 reads "upgrade 1" and a test can
    // tell which entry was shown.
    std::vector<Record> out(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        out[i].price = steps[i].price;
        out[i].targetProgress = steps[i].targetProgress;
        out[i].additionalIncome = steps[i].income;
        out[i].description = "upgrade " + std::to_string(i);
    }
    return out;
}

// The upgrade panel as a call log.
class PanelLog : public IUpgradeInfoPanel {
public:
    // The setters share one list, so a test can check their order as well as their arguments.
    std::vector<std::string> calls;
    // The last action handed over; a test calls it to press the button. It is empty until then,
    // and calling an empty std::function throws.
    std::function<void()> button;
    void SetLevel(int l) override { calls.push_back("SetLevel " + std::to_string(l)); }
    void SetMaxLevel() override { calls.push_back("SetMaxLevel"); }
    void SetDescription(const std::string& t) override { calls.push_back("SetDescription " + t); }
    void SetDescriptionMax() override { calls.push_back("SetDescriptionMax"); }
    void SetProgressSteps(int c, int d) override {
        calls.push_back("SetProgressSteps " + std::to_string(c) + " " + std::to_string(d));
    }
    void SetProgressStepsMax(int c) override { calls.push_back("SetProgressStepsMax " + std::to_string(c)); }
    void SetProgress(int c, int m) override {
        calls.push_back("SetProgress " + std::to_string(c) + "/" + std::to_string(m));
    }
    void SetProgressMax() override { calls.push_back("SetProgressMax"); }
    void SetPrice(uint64_t p) override { calls.push_back("SetPrice " + std::to_string(p)); }
    void SetMaxPrice() override { calls.push_back("SetMaxPrice"); }
    void SetIncome(uint64_t a) override { calls.push_back("SetIncome " + std::to_string(a)); }
    void AssignUpgradeButtonEvent(std::function<void()> a) override {
        button = std::move(a);
        calls.push_back("AssignUpgradeButtonEvent");
    }
    void PopupGift() override { calls.push_back("PopupGift"); }
};

class TagLog : public ILevelTag {
public:
    std::vector<std::string> calls;
    // Show and Hide flip this flag without adding to the call list, so a comparison of calls is
    // not upset by visibility.
    bool shown = true;
    void SetLevel(int l) override { calls.push_back("SetLevel " + std::to_string(l)); }
    void SetMaxLevel() override { calls.push_back("SetMaxLevel"); }
    void SetPrice(uint64_t p) override { calls.push_back("SetPrice " + std::to_string(p)); }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
};

class Label : public ITextLabel {
public:
    std::string text;
    glm::vec4 color{0, 0, 0, 1};
    void SetText(const std::string& t) override { text = t; }
    glm::vec4 Color() const override { return color; }
    void SetColor(const glm::vec4& c) override { color = c; }
};

class LineTest : public play::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Layers::Define(8, "Selectable");
        NewScene();
    }

    // A fresh scene over the same save file, as after a restart.
    void NewScene() {
        // The old scene goes before the new one is made, so the two never exist together, and
        // leftover tweens are killed in between so that none runs on into the new scene. Pointers
        // a test holds to levels, lines or stations dangle from here on; it has to build them
        // again.
        scene.reset();
        Tweens::KillAll();
        scene = std::make_unique<Scene>();
        // Points into a component of the current scene, so it is renewed here with each scene and
        // must not be copied across a restart.
        gold = &scene->CreateObject("Services")->AddComponent<CurrencyController>()->Gold;
    }

    Level* MakeLevel(int id = 0) {
        Level* level = scene->CreateObject("Level")->AddComponent<Level>();
        level->id = id;
        return level;
    }

    // A line with three stations under its built look; each station gets `steps` as its list.
    ProductionLine* AddLine(Level* level, uint64_t price, const std::vector<Step>& steps,
                            glm::vec3 position = {0, 0, 0}) {
        // Lives until the function returns, so the line has its ids, upgrade lists and stations,
        // and its place in the level, before the scope closes.
        Scene::BuildScope build(*scene);
        // The id is the line's index in the level, taken before the push at the end: the first
        // line gets 0, the second 1.
        const int id = static_cast<int>(level->ProductionLines.size());
        GameObject* go = scene->CreateObject("Line " + std::to_string(id), &level->transform());
        go->transform().SetPosition(position);
        auto* line = go->AddComponent<ProductionLine>();
        line->id = id;
        line->price = price;
        line->placeholder.container = scene->CreateObject("Placeholder", &go->transform());
        line->main.container = scene->CreateObject("Main", &go->transform());
        Transform& parent = line->main.container->transform();
        auto* tubes = scene->CreateObject("TubesMachine", &parent)->AddComponent<TubesMachine>();
        tubes->upgrades = Records<TubesMachine::TubesMachineUpgrade>(steps);
        line->AddStation(tubes);
        auto* container = scene->CreateObject("Container", &parent)->AddComponent<Container>();
        // Station ids end the save keys: the container saves under CR_0_1 and the sell area, with
        // id 2, under SA_0_2. The tubes machine keeps its default id and uses TM_0_0. Changing an
        // id here breaks the tests that spell out these keys.
        container->id = 1;
        container->upgrades = Records<Container::ContainerUpgrade>(steps);
        line->AddStation(container);
        auto* sell = scene->CreateObject("SellArea", &parent)->AddComponent<SellArea>();
        sell->id = 2;
        sell->upgrades = Records<SellArea::SellAreaUpgrade>(steps);
        line->AddStation(sell);
        level->ProductionLines.push_back(line);
        return line;
    }

    static std::vector<ProductionSegment*> StationsOf(const ProductionLine* l) {
        return {l->tubesMachine(), l->container(), l->sellArea()};
    }

    Currency* gold = nullptr;
};

} // namespace linetest
