/*
 * Plays a one-shot floating text: value and colour are written first, then the object is hung
 * under the main camera, placed, and moved, scaled and faded by one sequence that ends by
 * destroying it. The sequence carries the component as id, so a replay or the component's
 * destruction cancels it whole.
 */
#include "ui/widgets/ScoreText.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

void ScoreText::SetTextAndPlay(glm::vec3 position, glm::vec4 colour, const std::string& value) {
    if (text) {
        text->SetText(value);
        text->color = colour;
    }
    PlayLocal(position);
}

void ScoreText::PlayLocal(glm::vec3 position) {
    gameObject()->SetActive(true);
    Transform& t = transform();
    if (Camera* camera = Camera::Main()) t.SetParent(&camera->transform(), false);
    t.SetPosition(position);
    // Read after reparenting and placing, because the move below works in the parent's space: from
    // local y 1 with a rise of 2 it ends at local y 3.
    const glm::vec3 p = t.LocalPosition();
    Tweens::Kill(this);
    SequenceRef seq = Tweens::Sequence().SetId(this);
    seq.Append(UiTweens::LocalMove(gameObject(), p + glm::vec3(0, moveUpDistance, 0), animTime));
    seq.Join(UiTweens::Scale(gameObject(), glm::vec3(scale), animTime));
    if (text) seq.Join(UiTweens::Fade(text, 0, animTime));
    if (icon) seq.Join(UiTweens::Fade(icon, 0, animTime));
    Ref<GameObject> self(gameObject());
    seq.OnComplete([self] {
        if (self) self->scene().Destroy(self.Get());
    });
}

void ScoreText::Initialize() {
    gameObject()->SetActive(false);
}

void ScoreText::Update() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    Transform& t = transform();
    const glm::vec3 own = t.Position(), cam = camera->transform().Position();
    // The x difference is dropped, so a text off to one side tilts with the camera's height but
    // does not swing sideways.
    const glm::vec3 along(0, cam.y - own.y, cam.z - own.z);
    // With almost no distance left there is no direction to look along, so the last rotation
    // stays.
    if (glm::dot(along, along) < 1e-12f) return;
    t.LookAt(own + along, {0, 1, 0});
    // Turned round, its x axis runs to the camera's right: the text reads left to right.
    t.SetRotation(t.Rotation() * Transform::QuatFromEuler({0, 180, 0}));
}

void ScoreText::OnDestroy() {
    Tweens::Kill(this);
}
