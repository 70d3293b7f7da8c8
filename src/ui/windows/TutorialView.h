// TutorialView: an animated hint of the tutorial overlay — a finger that taps, cuts, slides or moves
// along a path. Show/Hide fade the view's group; while shown (and autoPlay) its animation loops.
//
//   tapView->transform().SetLocalPosition({0, -100, 0});
//   tapView->Show();    // active, plays, fades in over fadeDuration
//   tapView->Hide();    // fades out, then inactive (which stops the animation)
//
// Animation tweens have the view's own transform as id, fades its canvas group. With autoClose the
// view hides itself at the first press on the scene (not on UI). Cost: a few tweens while playing.
#pragma once

#include "platform/core/Component.h"

#include <glm/vec3.hpp>
#include <vector>

class CanvasGroup;
class RectTransform;
class Transform;

class TutorialView : public Component {
public:
    Transform* finger = nullptr; // scene data
    float duration = 1;          // one stroke, seconds
    float fadeDuration = 0.2f;
    bool autoPlay = true;
    bool autoClose = false;
    CanvasGroup* canvasGroup = nullptr; // the own one, taken by Initialize

    bool IsPlaying() const { return isPlaying; }
    bool IsHidden() const { return isHidden; }

    void Show();
    void ShowNow();
    void Hide();
    void HideNow();

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCreate() override { Initialize(); }

    virtual void Initialize();
    virtual void Play();
    virtual void Stop();

protected:
    const void* AnimationId() const { return &transform(); }

    bool isPlaying = false;
    bool isHidden = false;
};

// The finger presses at the view's origin and lifts, a splash growing and shrinking as it lifts.
class TutorialViewTap : public TutorialView {
public:
    RectTransform* clickSplash = nullptr; // scene data
    float fingerScaleMultiplier = 0.8f;
    float circleScaleMultiplier = 1;

    void Play() override;
};

// Hints that follow points placed in the scene; `path` holds them in the view's local space.
class TutorialPathView : public TutorialView {
public:
    std::vector<Transform*> points; // scene data
    std::vector<glm::vec3> path;

    void Initialize() override;

protected:
    bool PlaceFingerAtStart(); // false without a finger or a path
};

// The finger draws a cut from the first to the last point, then jumps back.
class TutorialViewCut : public TutorialPathView {
public:
    void Play() override;
};

// The finger slides from the first to the last point and back, over and over.
class TutorialViewSlideHorizontal : public TutorialPathView {
public:
    void Play() override;
};

// The finger follows a smooth (Catmull-Rom) path through all points, then starts over.
class TutorialViewMove : public TutorialPathView {
public:
    void Play() override;
};

// The point at t in [0, 1] of the Catmull-Rom curve through `points` (ends doubled), each span
// taking an equal share of t.
glm::vec3 CatmullRomPoint(const std::vector<glm::vec3>& points, float t);
