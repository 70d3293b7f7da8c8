// UiTweens: tween shortcuts for UI targets — colours, fades, scales, moves, rotations, anchors.
//
//   UiTweens::Fade(group, 0, 0.2f).SetId(window).OnComplete([=] { ... });
//   UiTweens::Scale(button->gameObject(), glm::vec3(0.8f), 0.2f).SetId(button);
//
// Each holds a weak handle on its target: once the target is destroyed the tween runs on but
// touches nothing. Start values are read when the tween starts (see Tween.h). Cost: as Tween.h.
#pragma once

#include "platform/tween/Tween.h"

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;

namespace UiTweens {

TweenRef Color(Graphic* g, glm::vec4 to, float duration);
TweenRef Fade(Graphic* g, float alpha, float duration);
TweenRef Fade(CanvasGroup* group, float alpha, float duration);
TweenRef Scale(GameObject* go, glm::vec3 to, float duration);          // local scale
TweenRef LocalMove(GameObject* go, glm::vec3 to, float duration);      // local position
TweenRef LocalRotate(GameObject* go, glm::vec3 euler, float duration); // local, degrees
TweenRef PunchRotation(GameObject* go, glm::vec3 punch, float duration, int vibrato, float elasticity);
TweenRef AnchorMaxX(RectTransform* rt, float to, float duration);
TweenRef AnchorMinX(RectTransform* rt, float to, float duration);
TweenRef AnchoredPosition(RectTransform* rt, glm::vec2 to, float duration);

} // namespace UiTweens
