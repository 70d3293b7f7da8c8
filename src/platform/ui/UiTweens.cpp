/*
 * Builds each tween from a getter, which supplies the start value, and a setter, which writes
 * every step back to the target. Both lambdas capture a weak Ref by value and test it on each
 * call, because the tween can outlive its target. With the target gone the getter returns a
 * neutral value, such as zero, unit scale or the identity rotation, and the setter does nothing.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace UiTweens {

TweenRef Color(Graphic* g, glm::vec4 to, float duration) {
    Ref<Graphic> r(g);
    return Tweens::To<glm::vec4>([r] { return r ? r->color : glm::vec4(0); },
                                 [r](const glm::vec4& c) {
                                     if (r) r->color = c;
                                 },
                                 to, duration);
}

TweenRef Fade(Graphic* g, float alpha, float duration) {
    Ref<Graphic> r(g);
    // Only the alpha channel is read and written, so the red, green and blue of the graphic can
    // change during the fade without being overwritten.
    return Tweens::To<float>([r] { return r ? r->color.a : 0.f; },
                             [r](const float& a) {
                                 if (r) r->color.a = a;
                             },
                             alpha, duration);
}

TweenRef Fade(CanvasGroup* group, float alpha, float duration) {
    Ref<CanvasGroup> r(group);
    return Tweens::To<float>([r] { return r ? r->alpha : 0.f; },
                             [r](const float& a) {
                                 if (r) r->alpha = a;
                             },
                             alpha, duration);
}

TweenRef Scale(GameObject* go, glm::vec3 to, float duration) {
    Ref<GameObject> r(go);
    return Tweens::To<glm::vec3>([r] { return r ? r->transform().LocalScale() : glm::vec3(1); },
                                 [r](const glm::vec3& s) {
                                     if (r) r->transform().SetLocalScale(s);
                                 },
                                 to, duration);
}

TweenRef LocalMove(GameObject* go, glm::vec3 to, float duration) {
    Ref<GameObject> r(go);
    return Tweens::To<glm::vec3>([r] { return r ? r->transform().LocalPosition() : glm::vec3(0); },
                                 [r](const glm::vec3& p) {
                                     if (r) r->transform().SetLocalPosition(p);
                                 },
                                 to, duration);
}

TweenRef LocalRotate(GameObject* go, glm::vec3 euler, float duration) {
    Ref<GameObject> r(go);
    // The angles are converted once, so the tween aims at an orientation and not at a number of
    // turns: 360 degrees about an axis names the same orientation as 0.
    const glm::quat to = Transform::QuatFromEuler(euler);
    return Tweens::To<glm::quat>([r] { return r ? r->transform().LocalRotation() : glm::quat(1, 0, 0, 0); },
                                 [r](const glm::quat& q) {
                                     if (r) r->transform().SetLocalRotation(q);
                                 },
                                 to, duration);
}

TweenRef PunchRotation(GameObject* go, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    Ref<GameObject> r(go);
    // Punch around the rotation at the start, in degrees about each local axis.
    auto start = std::make_shared<glm::quat>(1, 0, 0, 0);
    return Tweens::Punch(
        [r, start] {
            // The getter doubles as the hook that records the rotation at the start. The
            // quaternion is shared because the setter, a separate lambda, must see the value
            // stored here. The punch itself is an offset that begins at zero.
            if (r) *start = r->transform().LocalRotation();
            return glm::vec3(0);
        },
        [r, start](const glm::vec3& e) {
            // The offset is multiplied on the right, so it turns about the object's own axes as
            // they stood at the start. Building on the stored start and not on the current
            // rotation keeps steps from adding up, and a zero offset gives the start rotation
            // back.
            if (r) r->transform().SetLocalRotation(*start * Transform::QuatFromEuler(e));
        },
        punch, duration, vibrato, elasticity);
}

TweenRef AnchorMaxX(RectTransform* rt, float to, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To<float>([r] { return r ? r->AnchorMax().x : 0.f; },
                             [r](const float& x) {
                                 // The setter takes both components, so y is read afresh at each
                                 // step and changes made to it meanwhile survive.
                                 if (r) r->SetAnchorMax({x, r->AnchorMax().y});
                             },
                             to, duration);
}

TweenRef AnchorMinX(RectTransform* rt, float to, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To<float>([r] { return r ? r->AnchorMin().x : 0.f; },
                             [r](const float& x) {
                                 if (r) r->SetAnchorMin({x, r->AnchorMin().y});
                             },
                             to, duration);
}

TweenRef AnchoredPosition(RectTransform* rt, glm::vec2 to, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To<glm::vec2>([r] { return r ? r->AnchoredPosition() : glm::vec2(0); },
                                 [r](const glm::vec2& p) {
                                     if (r) r->SetAnchoredPosition(p);
                                 },
                                 to, duration);
}

} // namespace UiTweens
