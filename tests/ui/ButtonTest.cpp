/*
 * Presses, drags and releases a button through simulated pointer input, then checks which of its
 * hooks ran, whether a click was reported, and where its scale and colour settle. The pointer
 * helpers run a frame themselves, and waits of 0.25 s let the tweens finish before an end value is
 * compared. Make builds the button and leaves it in the fixture's fields, where the tests and the
 * click counters share it.
 */
#include "../platform/ui/UiTestScene.h"

#include "platform/ui/ScrollRect.h"
#include "ui/widgets/HyperCasualButton.h"

#include <string>
#include <vector>

namespace {

// Notes each hook before passing it on, so calls holds their order while the button behaves as
// usual.
struct SpyButton : HyperCasualButton {
    std::vector<std::string> calls;
    void Down() override { calls.push_back("Down"), HyperCasualButton::Down(); }
    void Up() override { calls.push_back("Up"), HyperCasualButton::Up(); }
    void FailedUp() override { calls.push_back("FailedUp"), HyperCasualButton::FailedUp(); }
};

struct ButtonTest : UiTestScene {
    SpyButton* button = nullptr;
    Image* image = nullptr;
    int clicks = 0, downs = 0;
    Connection c1, c2;
    const glm::vec4 white{1, 1, 1, 1};

    // F needs its default type because a template argument cannot be deduced from a default
    // function argument. configure runs before the build scope closes, so a test can still add
    // children and settings as part of the build.
    template <class F = void (*)(SpyButton*)>
    SpyButton* Make(
        Transform* parent, glm::vec2 pos, F&& configure = [](SpyButton*) {}) {
        Scene::BuildScope build(*scene);
        image = Box("Button", parent, pos, {300, 150});
        button = image->gameObject()->AddComponent<SpyButton>();
        button->baseRect = image->rectTransform();
        button->images = {image};
        c1 = button->onClicked.Subscribe([this] { ++clicks; });
        c2 = button->OnClickDown.Subscribe([this] { ++downs; });
        configure(button);
        return button;
    }
    float ScaleX() const { return button->transform().LocalScale().x; }
};

TEST_F(ButtonTest, ReleaseOverTheButtonClicksAndPops) {
    Make(nullptr, {0, 0});
    MouseDown(Screen({0, 0}));
    EXPECT_EQ(downs, 1);
    Seconds(0.25f);
    EXPECT_NEAR(ScaleX(), 0.8f, 1e-3f);
    EXPECT_EQ(image->color, button->pressedColor);
    MouseUp(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->IsClicked);
    Frame(5);                           // 0.1 s with the release frame
    EXPECT_NEAR(ScaleX(), 1.2f, 1e-3f); // the overshoot
    Seconds(0.25f);
    EXPECT_NEAR(ScaleX(), 1, 1e-3f);
    EXPECT_EQ(image->color, white);
    MouseDown(Screen({0, 0}));
    EXPECT_FALSE(button->IsClicked); // until the next release
}

TEST_F(ButtonTest, PressExitReenterReleaseFails) {
    Make(nullptr, {0, 0});
    button->dragCheck = false; // only the hover decides here
    MouseDown(Screen({0, 0}));
    // The button reaches 150 to each side of its centre, so 400 is outside. Having left once fails
    // the release, even with the pointer back over the button.
    MouseMove(Screen({400, 0}));
    MouseMove(Screen({0, 0}));
    MouseUp(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->calls, (std::vector<std::string>{"Down", "FailedUp"}));
    Seconds(0.25f);
    EXPECT_NEAR(ScaleX(), 1, 1e-3f); // back without overshoot
    EXPECT_EQ(image->color, white);
}

TEST_F(ButtonTest, DragInsideAScrollViewScrollsAndDoesNotClick) {
    Image* view = Box("View", nullptr, {0, 0}, {400, 400});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // With inertia the content could glide on after the release and miss the exact 150 checked
    // below.
    scroll->inertia = false;
    RectTransform* content =
        Rect("Content", &view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});
    scroll->content = content;
    Make(&content->transform(), {0, 0});
    image->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    image->rectTransform()->SetAnchoredPosition({0, -100});
    button->SetScrollRect(scroll);
    Frame();

    // The content's top is at y = 200 and the button sits 100 below it, hence a press at 100. The
    // content is 800 taller than the view, so a scroll of 150 does not reach its end.
    const glm::vec2 p = Screen({0, 100});
    MouseDown(p);
    MouseMove(p + glm::vec2(0, 60));
    MouseMove(p + glm::vec2(0, 150));
    MouseUp(p + glm::vec2(0, 150));
    EXPECT_NEAR(content->AnchoredPosition().y, 150, 1e-3f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->calls, (std::vector<std::string>{"Down", "FailedUp"}));

    // Without a scroll view the drag still cancels the click.
    button->SetScrollRect(nullptr);
    // The button has scrolled from y = 100 to 250, so the press follows it there.
    MouseDown(Screen({0, 250}));
    MouseMove(Screen({0, 300}));
    MouseUp(Screen({0, 300}));
    EXPECT_NEAR(content->AnchoredPosition().y, 150, 1e-3f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, NonInteractiveIgnoresPressesAndLooksGrey) {
    Make(nullptr, {0, 0});
    button->Deactivate();
    Seconds(0.25f);
    EXPECT_EQ(image->color, button->inactiveColor);
    MouseDown(Screen({0, 0}));
    MouseUp(Screen({0, 0}));
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(clicks, 0);
    // Not even Down runs: the press is dropped before the hooks.
    EXPECT_TRUE(button->calls.empty());
    EXPECT_NEAR(ScaleX(), 1, 1e-6f);
    EXPECT_EQ(image->color, button->inactiveColor);
}

TEST_F(ButtonTest, ADirectInteractiveChangeShowsOneFrameLater) {
    Make(nullptr, {0, 0});
    Frame();
    button->isInteractive = false;
    EXPECT_FALSE(Tweens::IsTweening(button));
    EXPECT_EQ(image->color, white);
    // This frame notices the written field, starts the colour tween and clears the change flag.
    Frame();
    EXPECT_TRUE(Tweens::IsTweening(button));
    EXPECT_FALSE(button->isInteractiveChanged);
    Seconds(0.25f);
    EXPECT_EQ(image->color, button->inactiveColor);
    button->isInteractive = true;
    Frame();
    Seconds(0.25f);
    EXPECT_EQ(image->color, white);
}

TEST_F(ButtonTest, IconWobblesWhileEnabled) {
    GameObject* icon = nullptr;
    Make(nullptr, {0, 0}, [&](SpyButton* b) {
        icon = scene->CreateObject("Icon", &b->transform());
        b->iconRect = icon->AddComponent<RectTransform>();
        b->shakeIcon = true;
    });
    float maxAngle = 0;
    for (int i = 0; i < 90; ++i) { // 1.5 s: the 1 s wait, then the punch
        Frame();
        float z = icon->transform().LocalEulerAngles().z;
        // Angles may come back as 0 to 360, where a swing of -10 reads as 350; folding them keeps
        // the maximum meaningful.
        if (z > 180) z -= 360;
        maxAngle = std::max(maxAngle, std::abs(z));
    }
    EXPECT_GT(maxAngle, 3);
    EXPECT_LE(maxAngle, 10.01f);
    button->StopIconShake();
    Seconds(0.25f);
    // A rotation with w = 1 is no rotation about any axis.
    EXPECT_NEAR(icon->transform().LocalRotation().w, 1, 1e-5f);
}

} // namespace
