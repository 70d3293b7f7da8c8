/*
 * Plays one bake as a coroutine spread over frames. Pieces leave the pile and the count event
 * fires before the first suspension, so the counters drop at once, while the sellable reaches the
 * backpack only after the glide.
 */
#include "container/ContainerBake.h"

#include "container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "station/Sellable.h"

#include <algorithm>

Routine BakeRoutine(Container& c, glm::vec3 mergePoint, glm::vec3 spawnPoint,
                    std::function<void(Sellable*)> onComplete) {
    // The min keeps TakeOldest within the pile: 7 held with 10 per sellable takes 7. Entries
    // without a body count but yield nothing to animate.
    const std::vector<ContainerPile::Taken> taken =
        c.pile.TakeOldest(std::min(c.piecesPerSellable, c.PiecesCount()));
    c.OnPiecesChanged.Raise(c.PiecesCount(), c.maxPiecesCount);

    // Held as a Ref because frames pass before it is used again; if it is destroyed meanwhile,
    // onComplete gets null.
    Ref<Sellable> sellable = c.CreateSellable(spawnPoint);
    if (Sellable* s = sellable.Get()) s->Hide();

    float elapsed = 0;
    while (elapsed <= c.bakingSpeed) {
        elapsed += Time::DeltaTime();
        // A zero bakingSpeed still runs one pass, with k at 1 instead of a division by zero.
        const float k = c.bakingSpeed > 0 ? std::clamp(elapsed / c.bakingSpeed, 0.f, 1.f) : 1.f;
        for (const ContainerPile::Taken& t : taken)
            if (GameObject* go = t.piece.Get())
                go->transform().SetPosition(t.start + (mergePoint - t.start) * k);
        co_await NextFrame{};
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        if (GameObject* go = it->piece.Get()) c.scene().Destroy(go);

    Sellable* s = sellable.Get();
    if (s) {
        s->Show();
        c.AddSellable(s, 0.5f);
    }
    if (onComplete) onComplete(s);
}
