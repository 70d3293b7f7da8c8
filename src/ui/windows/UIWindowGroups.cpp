/*
 * Shows one group by index and hides the rest, by a cross-fade or at once. Both ways first kill
 * the tweens that have the window as id, since an old fade's completion could switch off the group
 * now wanted. An index out of range is logged and stored all the same, and leaves no group shown:
 * with 3 groups, index 3 matches none.
 */
#include "ui/windows/UIWindowGroups.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace {
void WarnRange(const UIWindowGroups& w, int index) {
    if (index < 0 || index >= static_cast<int>(w.groups.size()))
        Log::Warning("ShowGroup: '", w.gameObject()->Name(), "' has no group ", index, " (", w.groups.size(),
                     " groups); hiding them all");
}
} // namespace

void UIWindowGroups::ShowGroup(int index, float time) {
    WarnRange(*this, index);
    currentGroupIndex = index;
    Tweens::Kill(this);
    SequenceRef seq = Tweens::Sequence().SetId(this).SetUnscaled(); // window animations ignore slow motion
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        CanvasGroup* g = groups[static_cast<size_t>(i)];
        if (!g) continue;
        if (i == index) {
            g->gameObject()->SetActive(true);
            g->alpha = 0;
            // Inserting each fade at time 0 makes them run together, not in turn.
            seq.Insert(0, UiTweens::Fade(g, 1, time));
        } else if (g->gameObject()->ActiveSelf()) {
            // Going by the active flag, not the previous index, also catches a group left half
            // faded by an interrupted call.
            Ref<GameObject> go(g->gameObject());
            seq.Insert(0, UiTweens::Fade(g, 0, time).OnComplete([go] {
                if (go) go->SetActive(false);
            }));
        }
    }
}

void UIWindowGroups::ShowGroup(int index) {
    WarnRange(*this, index);
    currentGroupIndex = index;
    Tweens::Kill(this);
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        CanvasGroup* g = groups[static_cast<size_t>(i)];
        if (!g) continue;
        g->alpha = i == index ? 1.f : 0.f;
        g->gameObject()->SetActive(i == index);
    }
}

void UIWindowGroups::OnDestroy() {
    Tweens::Kill(this);
    UIWindow::OnDestroy();
}
