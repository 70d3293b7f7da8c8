/*
 * Runs the tubes machine by passing its state on to the parts it is wired to: extruders with their
 * tubes and cutters, shredder, automatic saw and pins. Activation starts and stops production,
 * while selection governs the swipe lines and the sound, vibration and particle feedback, so the
 * machine can run unselected and quiet. Upgrades decide which extruders are shown, and random
 * pieces come only from those. Pulled pins are saved by index, and the play hints at the end tell
 * how urgent a visit is, when it is over and which gestures to make.
 */
#include "tube/TubesMachine.h"

#include "effects/ParticlesController.h"
#include "effects/SoundController.h"
#include "effects/VibrationController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/save/SaveStore.h"
#include "station/ILine.h"
#include "station/IProductStock.h"
#include "tube/AutoSaw.h"
#include "tube/Pin.h"
#include "tube/RopeSweepCut.h"
#include "tube/Shredder.h"
#include "tube/Tube.h"

#include <algorithm>
#include <nlohmann/json.hpp>

void TubesMachine::OnCreate() {
    ProductionSegment::OnCreate();
    Initialize(upgrades);
}

void TubesMachine::OnStart() {
    // Lines may be showing by now, as ApplyUpgrage turns them on; swiping has to wait until the
    // machine is selected.
    HideCutLines();
}

void TubesMachine::Activate() {
    ProductionSegment::Activate();
    for (TubeExtruder* e : tubeExtruders)
        if (e) e->Activate();
    if (shredder) shredder->SetIsActive(true);
    if (autoSaw) autoSaw->Activate();
}

void TubesMachine::Deactivate() {
    ProductionSegment::Deactivate();
    for (TubeExtruder* e : tubeExtruders)
        if (e) e->Deactivate();
    if (shredder) shredder->SetIsActive(false);
    if (autoSaw) autoSaw->Deactivate();
}

void TubesMachine::OnSelected() {
    ShowCutLines();
    if (shredder)
        spawned_ = shredder->OnSpawned.Subscribe([](Rigidbody*) {
            if (VibrationController::Instance) VibrationController::Instance->TriggerLightImpact();
            SoundController::Play(GameSound::Plop, 1, 0.12f);
        });
    // OnCut is shared by all cutters, so this connection is held only while selected and dropped
    // in Deselect.
    cut_ = RopeSweepCut::OnCut.Subscribe([](glm::vec3 midPoint) {
        if (ParticlesController::Instance && ParticlesController::Instance->HitPS)
            ParticlesController::Instance->HitPS->PlaySequence(midPoint);
        if (VibrationController::Instance) VibrationController::Instance->TriggerMediumImpact();
        SoundController::Play(GameSound::Slice, 1, 0.08f);
    });
}

void TubesMachine::Deselect() {
    ProductionSegment::Deselect();
    HideCutLines();
    spawned_.Disconnect();
    cut_.Disconnect();
}

void TubesMachine::ApplyUpgrage(IUpgradeable::Upgrade& upgrade) {
    auto& u = static_cast<TubesMachineUpgrade&>(upgrade);
    if (!tubeExtruders.empty() && tubeExtruders[0]) tubeExtruders[0]->Show();
    const bool flags[] = {u.EnableTube2, u.EnableTube3, u.EnableTube4, u.EnableTube5};
    // flags[k - 1] belongs to extruder k, so EnableTube2 governs tubeExtruders[1]; extruder 0 has
    // no flag and is shown by every upgrade.
    for (size_t k = 1; k <= 4 && k < tubeExtruders.size(); ++k) {
        TubeExtruder* e = tubeExtruders[k];
        if (!e) continue;
        if (!flags[k - 1]) {
            e->Hide();
            continue;
        }
        e->Show();
        if (Tube* t = e->GetTube(); t && t->ropeSweepCut) t->ropeSweepCut->Show();
    }
    if (!autoSaw) return;
    if (u.EnableSaw) {
        autoSaw->Show();
        autoSaw->SetDelay(u.SawDelay);
        autoSaw->SetHeight(u.SawHeight);
    } else {
        autoSaw->Hide();
    }
}

const Template* TubesMachine::RandomPiecePrefab() const {
    const auto shown = [](const TubeExtruder* e) {
        return e && e->gameObject()->ActiveSelf() && e->GetTube();
    };
    // Draws among the shown extruders only, then counts down through them. With 0, 2 and 3 shown
    // and a pick of 1, extruder 0 lowers it to 0 and extruder 2 is chosen; hidden ones leave the
    // count alone.
    int pick = Random::Range(0, int(std::count_if(tubeExtruders.begin(), tubeExtruders.end(), shown)));
    for (const TubeExtruder* e : tubeExtruders)
        if (shown(e) && pick-- == 0) return e->GetTube()->RandomPiecePrefab();
    return nullptr; // no extruder shown
}

void TubesMachine::SetFill(float normalizedValue) {
    fill = normalizedValue;
    OnFillChanged.Raise(normalizedValue);
}

void TubesMachine::StartAutoSpawn() {
    if (!autoSaw || !autoSaw->IsReady() || !shredder) return;
    // Stopping first keeps to a single routine. The period is fixed here, so a later change of the
    // saw's delay takes effect only at the next start.
    StopAutoSpawn();
    autoSpawn = StartRoutine(AutoSpawn(autoSaw->Delay() / AutoSpawnsPerDelay));
}

void TubesMachine::StopAutoSpawn() {
    if (autoSpawn) StopRoutine(autoSpawn);
}

Routine TubesMachine::AutoSpawn(float period) {
    // The first piece comes at once, before any wait. The shredder is used without a check because
    // StartAutoSpawn has already tested it.
    for (;;) {
        if (const Template* piece = RandomPiecePrefab())
            shredder->SpawnPiece(*piece, shredder->RandomPoint());
        co_await WaitSeconds{period};
    }
}

void TubesMachine::ShowCutLines() {
    for (TubeExtruder* e : tubeExtruders)
        if (e && e->gameObject()->ActiveSelf())
            if (Tube* t = e->GetTube(); t && t->ropeSweepCut) t->ropeSweepCut->Show();
}

void TubesMachine::HideCutLines() {
    for (TubeExtruder* e : tubeExtruders)
        if (Tube* t = e ? e->GetTube() : nullptr; t && t->ropeSweepCut) t->ropeSweepCut->Hide();
}

void TubesMachine::PerformWorldCut(glm::vec3 start, glm::vec3 end) {
    // Unselected, the cut is silent: the rope still tears, but OnCut is not raised.
    for (TubeExtruder* e : tubeExtruders)
        if (Tube* t = e ? e->GetTube() : nullptr; t && t->ropeSweepCut)
            t->ropeSweepCut->WorldSpaceCut(start, end, !IsSelected());
}

void TubesMachine::Save() {
    ProductionSegment::Save();
    SaveStore::Save(SaveKey(KeyPrefix(), "_Pins"), GetPinsSaveData());
}

void TubesMachine::Load() {
    LoadPins(SaveStore::Load(SaveKey(KeyPrefix(), "_Pins"), std::vector<int32_t>{}));
    ProductionSegment::Load();
}

std::vector<int32_t> TubesMachine::GetPinsSaveData() const {
    std::vector<int32_t> ids;
    // The saved ids are positions in pins, so reordering that list changes what existing saves
    // mean.
    for (size_t i = 0; i < pins.size(); ++i)
        if (pins[i] && pins[i]->IsPulledOut) ids.push_back(int32_t(i));
    return ids;
}

void TubesMachine::LoadPins(const std::vector<int32_t>& ids) {
    // Every pin is shown first, then the saved ones are hidden; ids that do not fit the list are
    // skipped.
    for (Pin* p : pins)
        if (p) p->gameObject()->SetActive(true);
    for (int32_t id : ids) {
        if (id < 0 || size_t(id) >= pins.size() || !pins[size_t(id)]) continue;
        pins[size_t(id)]->gameObject()->SetActive(false);
        pins[size_t(id)]->IsPulledOut = true;
    }
}

int TubesMachine::TubesTorn() const {
    int n = 0;
    for (const TubeExtruder* e : tubeExtruders)
        if (e && e->GetTube()) n += e->GetTube()->TornCount();
    return n;
}

int TubesMachine::PiecesSpawned() const {
    return shredder ? shredder->SpawnedCount() : 0;
}

int TubesMachine::PinsPulled() const {
    return int(std::count_if(pins.begin(), pins.end(), [](const Pin* p) { return p && p->IsPulledOut; }));
}

void TubesMachine::AddReportFields(nlohmann::json& line) const {
    line["tubes_torn"] = TubesTorn();
    line["pieces_spawned"] = PiecesSpawned();
    line["pins_pulled"] = PinsPulled();
}

// ---- play hints ----

namespace {
constexpr float LowFill = 0.25f;   // the container runs low below this: cut first
constexpr float EnoughFill = 0.6f; // a cutting visit may end from here when there is baking to do
} // namespace

PlayNeed TubesMachine::Need() const {
    const IProductStock* stock = productionLine ? productionLine->Stock() : nullptr;
    // A machine without stock counts as urgent, like a fill of 0.2; exactly 0.25 is already Some.
    return !stock || stock->Fill() < LowFill ? PlayNeed::Urgent : PlayNeed::Some;
}

bool TubesMachine::VisitDone(int actions, const VisitLengths& lengths) const {
    const IProductStock* stock = productionLine ? productionLine->Stock() : nullptr;
    const float fill = stock ? stock->Fill() : 0;
    // A visit ends at the action limit, when nearly full, or early when there is enough to bake.
    // With least 3, a fill of 0.7 and CanBake true, it ends at the third action; without stock
    // only lengths.most ends it.
    return actions >= lengths.most || fill > 0.99f ||
           (actions >= lengths.least && fill >= EnoughFill && stock && stock->CanBake());
}

void TubesMachine::AddGestures(PlayGestures& out) const {
    for (const Pin* pin : pins)
        if (pin && !pin->IsPulledOut && pin->gameObject()->ActiveInHierarchy())
            out.pulls.push_back({pin->transform().Position(), pin->pulloutWorldPoint});
    // Across the tube a little below the nozzle.
    for (const TubeExtruder* e : tubeExtruders)
        if (e && e->gameObject()->ActiveInHierarchy()) {
            const glm::vec3 nozzle = e->transform().Position();
            // The swipe spans 0.6 to each side: a nozzle at x = 1 gives a line from 0.4 to 1.6.
            out.swipes.push_back(
                {nozzle + glm::vec3(-0.6f, 0, 0), nozzle + glm::vec3(0.6f, 0, 0), -0.55f, -0.3f});
        }
}
