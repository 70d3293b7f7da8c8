/*
 * Shows a value from 0 to 1 by moving one edge of the fill's rect or by setting the image's fill
 * amount, depending on the type. OnCreate captures the rects and the resting colour that the other
 * methods rely on. Both update methods store the value first, so IsFull answers for the target
 * even while the bar is still sliding.
 */
#include "ui/widgets/ProgressBar.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "util/Utilities.h"

void ProgressBar::OnCreate() {
    if (!fill) return;
    fillRect = fill->rectTransform();
    fillArea = fillRect ? fillRect->ParentRect() : nullptr;
    initialColor = fill->color;
}

void ProgressBar::OnDestroy() {
    if (fill) Tweens::Kill(fill);
    if (fillArea) Tweens::Kill(fillArea);
}

std::string ProgressBar::Text() const {
    return text ? text->text : std::string();
}

void ProgressBar::SetText(const std::string& s) {
    if (text) text->SetText(s);
}

void ProgressBar::UpdateFillNow(float v) {
    value = v;
    if (!fill) return;
    if (type == Type::Filled) {
        fill->fillAmount = v;
        return;
    }
    if (!fillRect) return;
    // At 0.4 the right edge sits at 0.4 for left to right; for right to left the left edge sits at
    // 0.6.
    if (direction == Direction::LeftToRight)
        fillRect->SetAnchorMax({v, fillRect->AnchorMax().y});
    else
        fillRect->SetAnchorMin({1 - v, fillRect->AnchorMin().y});
    FixScale(v);
}

void ProgressBar::FixScale(float v) {
    if (!fillRect) return;
    Transform& t = fillRect->transform();
    glm::vec3 s = t.LocalScale();
    // Below 0.07 the height shrinks with the value: 0 gives 0.5, 0.035 gives 0.75, and 0.07 gives
    // 1, where it meets the other branch without a jump.
    if (v <= 0.07f) {
        s.y = Utilities::Remap(v, 0, 0.07f, 0.5f, 1, false);
        t.SetLocalScale(s);
    } else if (s.y != 1) {
        s.y = 1;
        t.SetLocalScale(s);
    }
}

void ProgressBar::UpdateFillAnimated(float v) {
    value = v;
    PlayPop();
    if (!fill) return;
    // An earlier slide would keep pulling the same anchor towards its old target. The pop just
    // started has another id and goes on.
    Tweens::Kill(fill);
    if (type == Type::Filled) {
        // A filled bar takes the value at once; only sliced bars slide.
        fill->fillAmount = v;
        return;
    }
    if (!fillRect) return;
    if (direction == Direction::LeftToRight)
        UiTweens::AnchorMaxX(fillRect, v, fillDuration).SetId(fill);
    else
        UiTweens::AnchorMinX(fillRect, 1 - v, fillDuration).SetId(fill);
    FixScale(v);
}

void ProgressBar::PlayPop() {
    if (!fillArea) return;
    // Updates in quick succession restart the pop instead of stacking several on the same scale
    // and colour.
    Tweens::Kill(fillArea);
    SequenceRef seq = Tweens::Sequence().SetId(fillArea);
    seq.Append(UiTweens::Scale(fillArea->gameObject(), glm::vec3(1.01f), 0.1f));
    if (fill) seq.Join(UiTweens::Color(fill, highlightColor, 0.1f));
    seq.Append(UiTweens::Scale(fillArea->gameObject(), glm::vec3(1), 0.2f));
    // The colour fades for 0.3 s beside a 0.2 s shrink, so the whole pop takes 0.4 s.
    if (fill) seq.Join(UiTweens::Color(fill, initialColor, 0.3f));
}

void ProgressBar::ShowText() {
    if (text) text->gameObject()->SetActive(true);
}

void ProgressBar::HideText() {
    if (text) text->gameObject()->SetActive(false);
}

void ProgressBar::ShowProgressBarNow() {
    if (fill) Tweens::Kill(fill);
    gameObject()->SetActive(true);
}

void ProgressBar::HideProgressBarNow() {
    if (fill) Tweens::Kill(fill);
    gameObject()->SetActive(false);
}

void ProgressBar::SetType(Type t) {
    type = t;
    Reinitialise();
}

void ProgressBar::SetDirection(Direction d) {
    direction = d;
    Reinitialise();
}

// Prepares the fill for the current type and direction without applying the value; the next update
// call does that. A sliced bar gets the edge it grows from pinned to its side of the parent.
void ProgressBar::Reinitialise() {
    if (!fill || !fillRect) return;
    if (type == Type::Sliced) {
        fill->type = ImageType::Sliced;
        if (direction == Direction::LeftToRight)
            fillRect->SetAnchorMin({0, fillRect->AnchorMin().y});
        else
            fillRect->SetAnchorMax({1, fillRect->AnchorMax().y});
    } else {
        fill->type = ImageType::Filled;
        fill->fillMethod = FillMethod::Horizontal;
        // The rect covers the whole parent, so that the fill amount alone decides the visible
        // length.
        fillRect->SetAnchors({0, 0}, {1, 1});
        fill->fillOrigin = direction == Direction::RightToLeft ? 1 : 0;
    }
}
