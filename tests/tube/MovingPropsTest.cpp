/*
 * Steps moving props, the finish rope and the colour themes through their states and compares
 * positions, colours and tears with worked values. One parameterised test serves several traveller
 * types: MakeTraveller builds the component and returns pointers into it, so the test body needs
 * no knowledge of the type. The rope tests change currentCount and then run a frame, in which the
 * rope reacts. The colour test uses a scene of its own and opens a temporary save store only for
 * its second load.
 */
#include "TubesFixture.h"

#include "effects/ColorsController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Text.h"
#include "tube/MovingProps.h"
#include "tube/Saw.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// A traveller as its test sees it: what it moves and where it is headed.
struct Travelling {
    Transform* moved = nullptr;
    // Points into the live component, so each read gives the index as it is after the latest
    // frame.
    const int* index = nullptr;
};

// A traveller between (0, 0, 0) and (0.2, 0, 0), moving what starts at (0, 1, 0).
template <class T, auto Moved> Travelling MakeTraveller(Scene& scene, float delay) {
    Scene::BuildScope build(scene);
    T* traveller = scene.CreateObject("Traveller")->AddComponent<T>();
    GameObject* box = scene.CreateObject("Box");
    box->transform().SetPosition({0, 1, 0});
    // The member is a template argument because the types name it differently: target in Mover and
    // MovingPlatform, pivot in MoveableSaw.
    traveller->*Moved = &box->transform();
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0.2f, 0, 0)}) {
        GameObject* point = scene.CreateObject("Point");
        point->transform().SetPosition(p);
        traveller->points.push_back(&point->transform());
    }
    traveller->moveSpeed = 1; // 0.02 a frame, within twice the arrival radius
    traveller->delay = delay;
    return {&box->transform(), &traveller->currentPointIndex};
}

struct TravellerCase {
    const char* name;
    Travelling (*make)(Scene&, float delay);
    float delay;
};
struct Travellers : TubesFixture, ::testing::WithParamInterface<TravellerCase> {};

TEST_P(Travellers, MoveFromTheFirstPointAfterTheDelayAndLoopOverThePoints) {
    const TravellerCase& c = GetParam();
    const Travelling t = c.make(scene, c.delay);
    // 0.1 s is 5 frames of 0.02 s. Rounding matters, since a float quotient just below 5 would be
    // cut to 4.
    Frames(int(std::lround(c.delay / 0.02f)));
    EXPECT_EQ(t.moved->Position(), glm::vec3(0, 1, 0)) << "it waits where it was";
    Frame(); // placed at point 0, which it has reached: on to point 1
    Frame();
    EXPECT_NEAR(t.moved->Position().x, 0.02f, 1e-5f);
    EXPECT_EQ(t.moved->Position().y, 0);
    std::vector<int> visited;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Logs an index only when it changes, so the list holds one entry per leg, not one per
        // frame.
        if (visited.empty() || visited.back() != *t.index) visited.push_back(*t.index);
    }
    ASSERT_GE(visited.size(), 4u); // 1.2 s at about 0.17 s a leg
    // The log begins on the way to point 1, so the order is 1, 0, 1, 0: (0 + 1) % 2 = 1, then (1 +
    // 1) % 2 = 0.
    for (size_t i = 0; i < visited.size(); ++i)
        EXPECT_EQ(visited[i], int(i + 1) % 2);
}

INSTANTIATE_TEST_SUITE_P(
    Props, Travellers,
    ::testing::Values(TravellerCase{"Mover", MakeTraveller<Mover, &Mover::target>, 0},
                      TravellerCase{"MoverAfterItsDelay", MakeTraveller<Mover, &Mover::target>, 0.1f},
                      TravellerCase{"MovingPlatform", MakeTraveller<MovingPlatform, &MovingPlatform::target>,
                                    0},
                      TravellerCase{"MoveableSaw", MakeTraveller<MoveableSaw, &MoveableSaw::pivot>, 0}),
    [](const ::testing::TestParamInfo<TravellerCase>& info) { return std::string(info.param.name); });

struct FinishRopeFixture : TubesFixture {
    FinishRope* finish = nullptr;
    Text* text = nullptr;

    // A rope from x0 to x1 at y = 0.5 on the camera's plane (screen middle: x = 0).
    void Make(float x0, float x1) {
        Scene::BuildScope build(scene);
        GameObject* go = scene.CreateObject("Finish");
        go->AddComponent<MeshRenderer>();
        finish = go->AddComponent<FinishRope>();
        finish->rope = go->AddComponent<Rope>();
        finish->rope->SetStraight({x0, 0.5f, 0}, {x1, 0.5f, 0}, 11);
        finish->meshRenderer = go->GetComponent<MeshRenderer>();
        finish->emptyColor = {1, 1, 1, 1};
        finish->fullColor = {1, 0, 0, 1};
        finish->maxCount = 2;
        // The label is there because the text's parent is what gets switched off at the end; with
        // the text directly under the rope, that would be the finish object itself.
        GameObject* label = scene.CreateObject("Label", &go->transform());
        text = scene.CreateObject("Text", &label->transform())->AddComponent<Text>();
        finish->text = text;
    }
    // The rope's 10 elements share 9 joints while whole, giving 10 - 9 - 1 = 0. One tear leaves 8
    // joints and gives 1.
    int Tears() const { return 10 - Joints(*finish->rope->Actor()) - 1; }
};

TEST_F(FinishRopeFixture, FillsWithMoneyGlowsAndTearsInTheMiddleOfTheScreenWhenFull) {
    Make(-0.5f, 0.5f);
    Frame();
    finish->currentCount = 1;
    Frame();
    EXPECT_EQ(text->text, "1/2");
    // Half of maxCount is reached, so the colour lies halfway from white to red: green and blue
    // are both 0.5.
    EXPECT_EQ(finish->meshRenderer->material()->color, glm::vec4(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(finish->meshRenderer->material()->emissionColor,
              ColorsController::MakeLowerVue({1, 0.5f, 0.5f, 1}, 0.8f));
    finish->currentCount = 2;
    Frame();
    EXPECT_TRUE(finish->isTorn);
    EXPECT_EQ(Tears(), 1);
    EXPECT_FALSE(text->transform().Parent()->gameObject()->ActiveSelf());
    finish->currentCount = 5; // still counted, nothing changes any more
    Frame();
    EXPECT_EQ(Tears(), 1);
}

TEST_F(FinishRopeFixture, ARopeBesideTheMiddleIsNotTornButStillEnds) {
    Make(0.2f, 0.8f);
    Frame();
    finish->currentCount = 2;
    Frame();
    // The flag marks the finish as done, not the rope as cut: this rope starts at x = 0.2 and
    // never reaches the middle at x = 0, so it has no tears.
    EXPECT_TRUE(finish->isTorn);
    EXPECT_EQ(Tears(), 0);
    EXPECT_FALSE(text->transform().Parent()->gameObject()->ActiveSelf());
}

TEST(ColorsController, MakeLowerVueScalesTheValueAndSavedThemesAreClamped) {
    EXPECT_EQ(ColorsController::MakeLowerVue({1, 0, 0, 1}, 0.8f), glm::vec4(0.8f, 0, 0, 1));
    // All three colour channels shrink by the same factor, as in 0.25 * 0.5 = 0.125, while the
    // alpha of 0.3 is replaced by 1.
    const glm::vec4 lower = ColorsController::MakeLowerVue({0.5f, 1, 0.25f, 0.3f}, 0.5f);
    EXPECT_NEAR(lower.r, 0.25f, 1e-6f);
    EXPECT_NEAR(lower.g, 0.5f, 1e-6f);
    EXPECT_NEAR(lower.b, 0.125f, 1e-6f);
    EXPECT_EQ(lower.a, 1.f);
    EXPECT_EQ(ColorsController::MakeLowerVue({0.5f, 0.5f, 0.5f, 1}, 3.f),
              glm::vec4(1.5f, 1.5f, 1.5f, 1)); // not clamped

    Scene scene;
    ColorsController* colors = nullptr;
    {
        Scene::BuildScope build(scene);
        colors = scene.CreateObject("Colors")->AddComponent<ColorsController>();
        colors->themes.resize(3);
    }
    colors->OnLoad(); // no save store: index 0
    EXPECT_EQ(colors->currentThemeIndex, 0);
    colors->ApplyNextTheme();
    colors->ApplyNextTheme();
    colors->ApplyNextTheme();
    EXPECT_EQ(colors->currentThemeIndex, 0); // wrapped
    EXPECT_EQ(ColorsController::Instance, colors);

    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("jl-themes-" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(SaveStore::Open(dir / "save.db"));
    SaveStore::Save("currentThemeIndex", int32_t{7}); // from a build with more themes
    colors->OnLoad();
    // Three themes make 2 the last valid index, so the saved 7 ends there.
    EXPECT_EQ(colors->currentThemeIndex, 2);
    // Closed first, because the database file lies in the directory removed next.
    SaveStore::Close();
    fs::remove_all(dir);
    EXPECT_EQ(Colors::palette[3], Colors::pink);
    EXPECT_EQ(Colors::bg, glm::vec4(46 / 255.f, 24 / 255.f, 67 / 255.f, 1));
}

} // namespace
