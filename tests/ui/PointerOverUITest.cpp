// The pointer flags of the input controller against the real canvas hit test and event delivery.
#include "../platform/ui/UiTestScene.h"

#include "input/InputController.h"
#include "ui/widgets/HyperCasualButton.h"

namespace {

// A button 600 below the canvas centre and a plain panel 600 above it leave the centre empty,
// which gives the tests three distinct places to press.
struct PointerOverUITest : UiTestScene {
    InputController* input = nullptr;
    HyperCasualButton* button = nullptr;
    Image* panel = nullptr;
    int clicks = 0;
    Connection c;

    void SetUp() override {
        {
            Scene::BuildScope build(*scene);
            Image* image = Box("Button", nullptr, {0, -600}, {400, 200});
            button = image->gameObject()->AddComponent<HyperCasualButton>();
            // Registers the box's own image with the button.
            button->images = {image};
            panel = Box("Panel", nullptr, {0, 600}, {400, 200});
        }
        c = button->onClicked.Subscribe([this] { ++clicks; });
        input = scene->CreateObject("Input")->AddComponent<InputController>();
        Frame(); // no blockers: the first frame switches the event system on
    }
};

TEST_F(PointerOverUITest, APressOnAButtonIsOnTheInterfaceNotTheScene) {
    MouseDown(Screen({0, -600}));
    EXPECT_TRUE(input->GetPointerDownOnUI);
    EXPECT_FALSE(input->GetPointerDownOnScene);
    MouseUp(Screen({0, -600}));
    EXPECT_EQ(clicks, 1);
    // The centre lies between the two boxes, so this press belongs to the scene.
    MouseDown(Screen({0, 0}));
    EXPECT_TRUE(input->GetPointerDownOnScene);
}

TEST_F(PointerOverUITest, WithABlockerOnlyTheBlockerGetsEvents) {
    input->SetBlocker(panel->gameObject());
    // With the panel as blocker, a press elsewhere switches the event system off and clears the
    // controller's own flag, so neither the button nor the scene reacts.
    MouseDown(Screen({0, -600}));
    MouseUp(Screen({0, -600}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events->Enabled());
    EXPECT_FALSE(input->GetPointerDown);
    // A press on the blocker itself switches the event system back on within the same frame.
    MouseDown(Screen({0, 600}));
    EXPECT_TRUE(events->Enabled());
    EXPECT_TRUE(input->GetPointerDownOnUI);
}

} // namespace
