/*
 * Runs the looping finger animations and the fade that shows or hides them. Activating the object
 * calls Play when autoPlay is set and deactivating it calls Stop, so showing and hiding reach the
 * animation through the active flag. The loops and the fade use separate tween ids, which lets one
 * be killed while the other goes on. Path views need Initialize to fill `path` before Play; with
 * an empty path they count as playing but move nothing.
 */
#include "ui/windows/TutorialView.h"

#include "input/InputController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

#include <algorithm>
#include <cmath>

// ---- base ----

void TutorialView::Initialize() {
    canvasGroup = gameObject()->GetComponent<CanvasGroup>();
}

void TutorialView::OnEnable() {
    if (autoPlay) Play();
}

void TutorialView::OnDisable() {
    Stop();
}

void TutorialView::OnDestroy() {
    Stop();
    if (canvasGroup) Tweens::Kill(canvasGroup);
}

void TutorialView::LateUpdate() {
    const InputController* input = InputController::Instance;
    // isHidden turns true as soon as Hide begins, so presses during the fade-out do not start it
    // over.
    if (autoClose && !isHidden && input && input->GetPointerDownOnScene) Hide();
}

void TutorialView::Show() {
    isHidden = false;
    ShowNow();
    if (!canvasGroup) return;
    // Drops a fade-out still running, whose completion would deactivate the view just shown.
    Tweens::Kill(canvasGroup);
    UiTweens::Fade(canvasGroup, 1, fadeDuration).SetId(canvasGroup);
}

void TutorialView::Hide() {
    isHidden = true;
    if (!canvasGroup) {
        HideNow();
        return;
    }
    Tweens::Kill(canvasGroup);
    Ref<TutorialView> self(this);
    UiTweens::Fade(canvasGroup, 0, fadeDuration).SetId(canvasGroup).OnComplete([self] {
        if (self) self->HideNow();
    });
}

void TutorialView::ShowNow() {
    isHidden = false;
    gameObject()->SetActive(true);
}

void TutorialView::HideNow() {
    isHidden = true;
    gameObject()->SetActive(false); // stops the animation through OnDisable
}

void TutorialView::Play() {
    isPlaying = true;
}

void TutorialView::Stop() {
    isPlaying = false;
    Tweens::Kill(AnimationId());
}

// ---- tap ----

void TutorialViewTap::Play() {
    Stop();
    isPlaying = true;
    const glm::vec3 lifted{10, 10, 0};
    if (finger) {
        // A stopped loop leaves the finger wherever it was, so each Play first restores the lifted
        // pose.
        finger->SetLocalPosition(lifted);
        finger->SetLocalScale(glm::vec3(1));
    }
    if (clickSplash) clickSplash->transform().SetLocalScale(glm::vec3(0));
    Tweens::Kill(AnimationId());
    if (finger) {
        GameObject* f = finger->gameObject();
        Tweens::Sequence()
            .SetId(AnimationId())
            .Append(UiTweens::LocalMove(f, {0, 0, 0}, duration).SetEase(Ease::Linear))
            .Join(UiTweens::Scale(f, glm::vec3(fingerScaleMultiplier), duration).SetEase(Ease::Linear))
            .Append(UiTweens::LocalMove(f, lifted, duration).SetEase(Ease::Linear))
            .Join(UiTweens::Scale(f, glm::vec3(1), duration).SetEase(Ease::Linear))
            .SetLoops(-1, LoopType::Restart);
    }
    if (clickSplash) {
        GameObject* s = clickSplash->gameObject();
        // Lasts 2 * duration like the finger's loop, which keeps the two in step. With duration 1
        // the finger goes down until 1 s and up until 2 s; the splash waits 1 s, is largest at 1.5
        // s and gone at 2 s.
        Tweens::Sequence()
            .SetId(AnimationId())
            .AppendInterval(duration)
            .Append(
                UiTweens::Scale(s, glm::vec3(circleScaleMultiplier), duration * 0.5f).SetEase(Ease::Linear))
            .Append(UiTweens::Scale(s, glm::vec3(0), duration * 0.5f).SetEase(Ease::Linear))
            .SetLoops(-1, LoopType::Restart);
    }
}

// ---- paths ----

void TutorialPathView::Initialize() {
    TutorialView::Initialize();
    path.clear();
    // Null points are skipped. The conversion happens once, so the path follows the view but not
    // points that move later.
    for (const Transform* p : points)
        if (p) path.push_back(transform().InverseTransformPoint(p->Position()));
}

bool TutorialPathView::PlaceFingerAtStart() {
    if (!finger || path.empty()) return false;
    finger->SetLocalPosition(path.front());
    return true;
}

void TutorialViewCut::Play() {
    Stop();
    isPlaying = true;
    if (!PlaceFingerAtStart()) return;
    GameObject* f = finger->gameObject();
    // Uses the end points only. The return takes 1% of the stroke, 0.01 s for a duration of 1, and
    // ends at the start, so the restart itself shows no jump.
    Tweens::Sequence()
        .SetId(AnimationId())
        .Append(UiTweens::LocalMove(f, path.back(), duration).SetEase(Ease::Linear))
        .Append(UiTweens::LocalMove(f, path.front(), duration * 0.01f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart);
}

void TutorialViewSlideHorizontal::Play() {
    Stop();
    isPlaying = true;
    if (!PlaceFingerAtStart()) return;
    GameObject* f = finger->gameObject();
    // One pass goes out and back in 2 * duration. Yoyo plays the next pass backwards, which for
    // this symmetric path is the same motion.
    Tweens::Sequence()
        .SetId(AnimationId())
        .Append(UiTweens::LocalMove(f, path.back(), duration).SetEase(Ease::Linear))
        .Append(UiTweens::LocalMove(f, path.front(), duration).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Yoyo);
}

void TutorialViewMove::Play() {
    Stop();
    isPlaying = true;
    if (!PlaceFingerAtStart()) return;
    Ref<GameObject> f(finger->gameObject());
    // The tween outlives this call, so it holds its own copy; a changed path takes effect at the
    // next Play.
    std::vector<glm::vec3> points = path;
    Tweens::Custom(duration, nullptr,
                   [f, points](float t) {
                       if (f) f->transform().SetLocalPosition(CatmullRomPoint(points, t));
                   })
        .SetEase(Ease::Linear)
        .SetId(AnimationId())
        .SetLoops(-1, LoopType::Restart);
}

glm::vec3 CatmullRomPoint(const std::vector<glm::vec3>& points, float t) {
    if (points.empty()) return glm::vec3(0);
    const int spans = static_cast<int>(points.size()) - 1;
    if (spans == 0) return points.front();
    const float x = std::clamp(t, 0.f, 1.f) * static_cast<float>(spans);
    // With 4 points there are 3 spans: t = 0.5 gives x = 1.5, so i = 1 and u = 0.5, the middle of
    // the second span. At t = 1, x is 3 and the limit keeps i at 2 with u = 1, where the formula
    // yields the last point.
    const int i = std::min(static_cast<int>(x), spans - 1);
    const float u = x - static_cast<float>(i);
    const auto at = [&](int k) { return points[static_cast<size_t>(std::clamp(k, 0, spans))]; };
    const glm::vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.f * p1 + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}
