/*
 * Drags a pointer over a turned camera and checks the stick's axis, the slider's axis and the look
 * drawn for the stick. Drags are written in camera-local units; Screen turns them into pixels, and
 * the components have to turn the pixels back. Down, Move and Up each queue one event and run one
 * frame, so a check right after them sees that frame's result. A test must release with Up before
 * it presses again.
 */
#include "../TestState.h"
#include "../e2e/Play.h"

#include "input/CameraAgent.h"
#include "input/CameraController.h"
#include "input/InputController.h"
#include "input/InputJoyStick.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pointer depth shared by the stick, the slider and Screen. With different depths, a drag of one
// unit would no longer arrive as one unit.
constexpr float CamZ = 5;

// The input controller, a main camera turned a little (so camera space is not world space), the
// joystick, the slider and the joystick's look.
class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        scene = std::make_unique<Scene>();
        Scene::BuildScope build(*scene);
        scene->CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* services = scene->CreateObject("Services");
        services->AddComponent<InputController>();
        GameObject* cam = scene->CreateObject("Main Camera");
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({1, 2, -3});
        cam->transform().SetLocalEulerAngles({20, 30, 0});
        services->AddComponent<CameraController>()->camera = cam->AddComponent<CameraAgent>();
        GameObject* sticks = scene->CreateObject("Sticks");
        stick = sticks->AddComponent<InputJoyStick>();
        // With radius 1 the axis equals the drag in camera units until it saturates: 0.3 left
        // reads −0.3.
        stick->radius = 1;
        stick->camZ = CamZ;
        slider = sticks->AddComponent<InputSlider>();
        slider->camZ = CamZ;
        ui = sticks->AddComponent<JoystickUI>();
        ui->outline = scene->CreateObject("Outline")->AddComponent<Image>();
        ui->point = scene->CreateObject("Point")->AddComponent<Image>();
        // How far the knob stands from the outline's centre at full axis.
        ui->radius = 0.5f;
        ui->z = 2;
        camera = cam->GetComponent<Camera>();
    }
    void TearDown() override {
        // The scene goes first, so what its components change while they are destroyed is reset as
        // well.
        scene.reset();
        ResetProcessState();
    }
    // The screen point of a camera-local point at the pointer depth, x units right and y up of centre.
    glm::vec2 Screen(float x, float y = 0) const {
        const glm::vec3 world = camera->transform().TransformPoint({x, y, CamZ});
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Frame() { play::Frames(*scene, 1); }
    void Down(float x, float y = 0) {
        const glm::vec2 p = Screen(x, y);
        Input::QueueMouseButton(0, true, p.x, p.y);
        Frame();
    }
    void Move(float x, float y = 0) {
        const glm::vec2 p = Screen(x, y);
        Input::QueueMouseMove(p.x, p.y);
        Frame();
    }
    void Up() {
        // Releases where the pointer already is, so the release itself adds no movement to the
        // drag.
        const glm::vec3 p = Input::MousePosition();
        Input::QueueMouseButton(0, false, p.x, p.y);
        Frame();
    }

    std::unique_ptr<Scene> scene;
    Camera* camera = nullptr;
    InputJoyStick* stick = nullptr;
    InputSlider* slider = nullptr;
    JoystickUI* ui = nullptr;
};

void ExpectNear(glm::vec2 a, glm::vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

struct AxisCase {
    const char* name;
    bool fixedInitialPosition;
    glm::vec2 drag;   // one frame after the press at (0, 0), camera units
    glm::vec2 axis;   // right after the drag
    glm::vec2 origin; // the drag's origin from then on
};

TEST_F(JoystickTest, AxisFollowsTheDragAndSaturatesAtTheRadius) {
    // Inside the radius the drag passes unchanged: (−0.3, 0.4) has length 0.5. Past it the
    // direction stays and the length becomes 1: (2, 2) is 2.83 long, and 2 / 2.83 = 0.7071.
    const std::vector<AxisCase> cases = {
        {"3 right with radius 1: full right, the origin follows to 2 right", false, {3, 0}, {1, 0}, {2, 0}},
        {"a fixed origin stays where the press began", true, {3, 0}, {1, 0}, {0, 0}},
        {"half the radius up and left", false, {-0.3f, 0.4f}, {-0.3f, 0.4f}, {0, 0}},
        {"a fixed origin, diagonal past the radius", true, {2, 2}, {0.70711f, 0.70711f}, {0, 0}},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        stick->fixedInitialPosition = c.fixedInitialPosition;
        Down(0, 0);
        Move(c.drag.x, c.drag.y);
        ExpectNear(stick->GetAxis(), c.axis, "axis");
        ExpectNear({stick->startCamLocalPosition.x, stick->startCamLocalPosition.y}, c.origin, "origin");
        EXPECT_NEAR(stick->startCamLocalPosition.z, CamZ, 1e-3f);
        Up();
        ExpectNear(stick->GetAxis(), {0, 0}, "released without smoothing: zero at once");
    }
    // After the origin followed, turning back responds at once: 1 left of (2, 0) is the centre.
    stick->fixedInitialPosition = false;
    Down(0, 0);
    Move(3, 0);
    // The offset is now 2 − 2 = 0. With an origin still at 0, the same point would read full
    // right.
    Move(2, 0);
    ExpectNear(stick->GetAxis(), {0, 0}, "back at the followed origin");
    Up();
}

TEST_F(JoystickTest, SmoothedStickEasesBackWhileTheSliderStopsAtOnce) {
    stick->smoothness = 6;
    Down(0, 0);
    Move(0.5f, 0);
    const float first = stick->GetAxis().x;
    // 0.5 × 6 / 60 = 0.05: a tenth of the way in the first frame.
    EXPECT_NEAR(first, 0.5f * 6 / 60.f, 1e-3f) << "one frame of smoothing toward the drag";
    EXPECT_GT(glm::length(slider->Axis), 0.f);
    // The slider works from the frame's movement, not from the distance to the press, and no frame
    // time enters the product.
    const glm::vec3 expected = glm::vec3(0.5f, 0, 0) * slider->speed * slider->smoothness;
    EXPECT_NEAR(slider->Axis.x, expected.x, 1e-3f) << "slider: a smoothed share of the frame's move × speed";
    // The pointer rests, yet the stick goes on easing toward 0.5, which gives the release below
    // something to fall from.
    for (int i = 0; i < 30; ++i)
        Frame();
    const float held = stick->GetAxis().x;
    EXPECT_GT(held, first);
    Up();
    EXPECT_EQ(slider->Axis, glm::vec3(0));
    EXPECT_EQ(slider->lastPosition, glm::vec3(0));
    const float released = stick->GetAxis().x;
    EXPECT_GT(released, 0.f) << "smoothing: not zero at once";
    EXPECT_LT(released, held);
    // At a tenth per frame, 0.5 would shrink to about 0.5 × 0.9^120 = 0.0000016, far inside the
    // tolerance.
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_NEAR(stick->GetAxis().x, 0.f, 1e-3f);
}

TEST_F(JoystickTest, LookShowsUnderThePointerAndTheKnobEasesTowardTheAxis) {
    Down(0.2f, -0.1f);
    ASSERT_TRUE(ui->outline->gameObject()->ActiveSelf());
    // Scaling the whole local point by 2/5 slides it along the line of sight from depth 5 to depth
    // 2: (0.2, −0.1, 5) becomes (0.08, −0.04, 2), which covers the same pixel.
    const glm::vec3 at = camera->transform().TransformPoint(glm::vec3(0.2f, -0.1f, CamZ) * (2 / CamZ));
    EXPECT_NEAR(glm::distance(ui->outline->transform().Position(), at), 0.f, 1e-3f)
        << "under the pointer at z";
    EXPECT_EQ(ui->point->transform().Position(), ui->outline->transform().Position());
    Move(3.2f, -0.1f); // full right
    const glm::vec3 target =
        ui->outline->transform().Position() + ui->outline->transform().Rotation() * glm::vec3(0.5f, 0, 0);
    // Read after the move, because the frame that carried the move may already have shifted the
    // knob.
    const glm::vec3 start = ui->point->transform().Position();
    // Called directly, so exactly one step lies between the two positions, however many a frame
    // would run. That step covers a quarter of the remaining way.
    ui->FixedUpdate(); // one physics step
    EXPECT_NEAR(glm::distance(ui->point->transform().Position(), start + (target - start) * 0.25f), 0.f,
                1e-4f);
    Up();
    EXPECT_FALSE(ui->outline->gameObject()->ActiveSelf());
    EXPECT_FALSE(ui->point->gameObject()->ActiveSelf());
}

} // namespace
