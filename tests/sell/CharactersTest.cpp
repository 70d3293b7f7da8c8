/*
 * Plays out sales between workers, customers and cash registers, and checks the states they pass
 * through. A worker takes a product from the container, claims a register and brings the product
 * there; a customer claims the same register from its side, and once both are ready gold is paid
 * and the product moves to the customer's hands. The registers hold the two claims, which is how
 * the characters find and wait for each other. Tests open registers and create characters in the
 * order that forces the situation they need, then run frames until a state or a sale count is
 * reached.
 */
#include "SellAreaFixture.h"

#include "util/Utilities.h"

#include <glm/geometric.hpp>

namespace {

using selltest::SellAreaTest;
using WState = Worker::State;
using CState = Costumer::State;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what = {}) {
    // The comparison is strict, so eps must be above zero: with 0 even equal vectors would fail.
    EXPECT_LT(glm::length(a - b), eps) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

class CharactersTest : public SellAreaTest {};

TEST_F(CharactersTest, WorkerCarriesAJellyToTheRegisterAndTheWaitingCustomerPaysTheFinalPrice) {
    Sellable* jelly = Stock(1)[0];
    registers->ShowRegisters(1);
    workers->CreateCharacters(1);
    costumers->CreateCharacters(1);
    Worker* worker = workers->workers[0];
    // The customer is destroyed later in this test, so it is held by a Ref that can be asked
    // whether its object still exists.
    Ref<Costumer> customer = costumers->Costumers[0];
    // Set before subscribing, so that this change is not taken for the payment.
    gold->Set(100);
    glm::vec3 paidAt{0};
    // The position has to be taken inside the event, because the customer starts to leave after
    // paying. The lambda refers to locals of this test, which is why the connection is cut at the
    // end.
    Connection c = gold->OnChanged.Subscribe([&](uint64_t) { paidAt = customer->transform().Position(); });

    ASSERT_TRUE(FramesUntil([&] { return worker->CurrentState == WState::WaitToPick; }));
    ExpectNear(worker->transform().Position(), pickPoint->Position(), 0.23f, "picks at the pick point");
    const glm::vec3 handsAtPick = worker->handsPosition->Position();
    Frames(1);
    EXPECT_EQ(worker->CurrentState, WState::Picking);
    // The product counts as gone from the container when its flight starts, not when it lands.
    // Another worker could otherwise go for the same one.
    EXPECT_EQ(container->SellablesCount(), 0);
    EXPECT_EQ(container->backpack->CurrentItemsCount(), 0);
    ASSERT_TRUE(FramesUntil([&] { return worker->CurrentState == WState::FindRegister; }, 30));
    EXPECT_EQ(worker->currentSellable.Get(), jelly);
    EXPECT_EQ(jelly->transform().Parent(), worker->handsPosition);
    ExpectNear(jelly->transform().Position(), handsAtPick, 1e-4f,
               "lands where the hands were when it took off");
    // Kept for the handover, where the product must have the same offset from the customer's hands
    // as it had from the worker's.
    const glm::vec3 inHands = jelly->transform().LocalPosition();

    ASSERT_TRUE(FramesUntil([&] { return costumers->productsSold == 1; }));
    EXPECT_EQ(gold->Amount, 100 + Price);
    EXPECT_EQ(costumers->goldEarned, Price);
    CashRegister* reg = registers->cashRegisters[0];
    ExpectNear(paidAt, reg->CostumerPosition->Position(), 0.23f, "paid at the register");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(shown[0].text);
    EXPECT_EQ(shown[0].text->text->text,
              std::string("+").append(Utilities::GetTranslatedValueWithAbreviation(Price)));
    ExpectNear(shown[0].position, paidAt + glm::vec3(0, 2, 0), 1e-4f, "two units above the customer");

    // The product changes hands at the same place relative to them; both claims are cleared.
    EXPECT_EQ(jelly->transform().Parent(), customer->handsPosition);
    ExpectNear(jelly->transform().LocalPosition(), inHands, 1e-5f);
    EXPECT_FALSE(reg->IsWorkerReady());
    EXPECT_FALSE(reg->IsCostumerReady());
    EXPECT_EQ(worker->CurrentState, WState::GoToTable);
    EXPECT_EQ(customer->CurrentState, CState::GoAway);

    // Leaving at the finish point replaces the customer at once; the product leaves with it.
    Ref<Sellable> jellyRef = jelly;
    ASSERT_TRUE(FramesUntil([&] { return !customer; }));
    // One customer again, although the first is gone: its place was filled by a new one.
    EXPECT_EQ(costumers->Costumers.size(), 1u);
    EXPECT_FALSE(jellyRef);
    c.Disconnect();
}

TEST_F(CharactersTest, InterruptedPickUpFlightStillHandsTheProductOverAtOnce) {
    Sellable* jelly = Stock(1)[0];
    // With no register open the worker cannot go on from FindRegister, so the state checked below
    // is stable.
    registers->ShowRegisters(0);
    workers->CreateCharacters(1);
    Worker* worker = workers->workers[0];
    ASSERT_TRUE(FramesUntil([&] { return worker->CurrentState == WState::Picking; }));
    // Replacing a running move calls its callback at once. Here that callback is what finishes the
    // pick-up, so the checks below need no frame in between; a worker that waited for the landing
    // instead would stay in Picking.
    jelly->BackpackItem->MoveLocal(glm::vec3(0), 0.5f, glm::vec3(0), false, nullptr);
    EXPECT_EQ(worker->CurrentState, WState::FindRegister);
    EXPECT_EQ(worker->currentSellable.Get(), jelly);
    EXPECT_EQ(jelly->transform().Parent(), worker->handsPosition);
}

TEST_F(CharactersTest, SecondWorkerHoldsItsProductUntilTheOnlyRegisterIsFreed) {
    Stock(2);
    registers->ShowRegisters(1);
    workers->CreateCharacters(2);
    costumers->CreateCharacters(1);
    Worker* first = workers->workers[0];
    Worker* second = workers->workers[1];
    CashRegister* reg = registers->cashRegisters[0];

    ASSERT_TRUE(FramesUntil([&] {
        // The >= depends on the order of the enumerators in Worker::State: reordering them changes
        // what this waits for.
        return second->CurrentState == WState::FindRegister && first->CurrentState >= WState::GoToRegister;
    }));
    EXPECT_EQ(reg->Worker.Get(), first);
    // Ten frames give the second worker time to claim the register wrongly; it must keep both its
    // state and its product.
    Frames(10);
    EXPECT_EQ(second->CurrentState, WState::FindRegister);
    EXPECT_TRUE(second->currentSellable);
    ASSERT_TRUE(FramesUntil([&] { return costumers->productsSold == 1; }));
    Frames(1); // a worker later in the update order may claim in the frame of the sale
    EXPECT_EQ(second->CurrentState, WState::GoToRegister);
    EXPECT_EQ(reg->Worker.Get(), second);
}

TEST_F(CharactersTest, CustomerAtItsWaitPointClaimsAFreedRegisterWithinTwoFrames) {
    Stock(1);
    // Two open registers for three customers leave the third without one. There is no worker yet,
    // so no sale can free a register before the test wants it.
    registers->ShowRegisters(2);
    costumers->CreateCharacters(3);
    Costumer* third = costumers->Costumers[2];
    ExpectNear(third->transform().Position(), {4, 0, 4}, 1e-5f, "third in the row from the start point");
    ExpectNear(third->waitPoint, {2, 0, 4}, 1e-5f, "level with the leftmost customer");

    Frames(60);
    // Either state is accepted, since the customer may be standing at its point or still
    // correcting its position. The distance check below is what shows that it got there.
    EXPECT_TRUE(third->CurrentState == CState::WaitInLine || third->CurrentState == CState::GoToWaitPoint);
    EXPECT_LT(glm::length(third->transform().Position() - third->waitPoint), 1.5f);
    EXPECT_FALSE(registers->cashRegisters[2]->IsActive());
    // The first two registers are claimed and the third is closed, so a customer finds none.
    EXPECT_EQ(registers->GetReadyForCostumerCashRegister(), nullptr);

    workers->CreateCharacters(1);
    ASSERT_TRUE(FramesUntil([&] { return costumers->productsSold == 1; }));
    CashRegister* freed = registers->cashRegisters[0];
    // The customer may be updated before the register is freed in the same frame, so its claim can
    // come a frame later.
    Frames(2);
    EXPECT_EQ(third->CurrentState, CState::GoToRegister);
    EXPECT_EQ(third->currentCashRegister, freed);
    EXPECT_EQ(freed->Costumer.Get(), third);
}

struct HapticCase {
    const char* name;
    bool selected;
    int64_t light, medium; // the worker's pick-up, the customer's payment
};

class SaleHaptics : public SellAreaTest, public ::testing::WithParamInterface<HapticCase> {};

TEST_P(SaleHaptics, PulseOnlyWhileTheSellAreaIsSelectedAndGoldIsPaidEitherWay) {
    Stock(1);
    registers->ShowRegisters(1);
    workers->CreateCharacters(1);
    costumers->CreateCharacters(1);
    if (GetParam().selected) {
        sellArea->Select();
        Frames(30); // selected once the selection delay has passed
        ASSERT_TRUE(sellArea->IsSelected());
    }
    // The counts are static, so they are cleared once the selection is over. What is counted after
    // this comes from the sale.
    Haptics::ResetCounts();
    ASSERT_TRUE(FramesUntil([&] { return costumers->productsSold == 1; }));
    // Gold starts at 50 here. The payment must arrive in both cases, as selection affects the
    // pulses alone.
    EXPECT_EQ(gold->Amount, 50 + Price);
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::LightImpact), GetParam().light);
    EXPECT_EQ(Haptics::PulseCount(HapticPreset::MediumImpact), GetParam().medium);
}

INSTANTIATE_TEST_SUITE_P(Characters, SaleHaptics,
                         ::testing::Values(HapticCase{"Selected", true, 1, 1},
                                           HapticCase{"NotSelected", false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountCase {
    const char* name;
    bool workers;
};

class CreateCharactersCounts : public SellAreaTest, public ::testing::WithParamInterface<CountCase> {
protected:
    CharactersController& Controller() const {
        // The two controllers have different types, so one branch is cast to the base to give the
        // conditional a common type; the other then converts to it.
        return GetParam().workers ? static_cast<CharactersController&>(*workers) : *costumers;
    }
    // Copies the current list as base pointers, so both kinds can be compared in the same way. The
    // copy does not follow later changes, and its pointers do not keep removed characters alive.
    std::vector<Character*> Live() const {
        std::vector<Character*> out;
        if (GetParam().workers)
            out.assign(workers->workers.begin(), workers->workers.end());
        else
            out.assign(costumers->Costumers.begin(), costumers->Costumers.end());
        return out;
    }
};

TEST_P(CreateCharactersCounts, TwoOfFourKeepsTheTwoNewest) {
    registers->ShowRegisters(0); // customers stay in their row
    Controller().CreateCharacters(4);
    const std::vector<Character*> four = Live();
    ASSERT_EQ(four.size(), 4u);
    // The two oldest will be destroyed, so they are watched through Refs. The raw pointers in four
    // must not be followed for them after that.
    const Ref<Character> oldest = four[0], second = four[1];
    // The argument is the total wanted, not a number to add. Going from four to two removes from
    // the front of the list.
    Controller().CreateCharacters(2);
    EXPECT_EQ(Live(), (std::vector<Character*>{four[2], four[3]}));
    Frames(1);
    EXPECT_FALSE(oldest);
    EXPECT_FALSE(second);
    // Asking for the number already present must not add any.
    Controller().CreateCharacters(2);
    EXPECT_EQ(Live().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Characters, CreateCharactersCounts,
                         ::testing::Values(CountCase{"Workers", true}, CountCase{"Costumers", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharactersTest, NewCustomersFormARowFromTheStartPointAndWorkersSpawnAtTheSpawnPoint) {
    registers->ShowRegisters(0);
    costumers->CreateCharacters(3);
    for (int i = 0; i < 3; ++i)
        ExpectNear(costumers->Costumers[static_cast<size_t>(i)]->transform().Position(),
                   {2.f + static_cast<float>(i), 0, 4}, 1e-5f, "customer " + std::to_string(i));
    workers->spawnPointRadius = 1;
    // Twenty workers give the random placement several chances to leave the circle. Their offset
    // must be flat, and the small margin in the length check covers rounding.
    workers->CreateCharacters(20);
    for (Worker* w : workers->workers) {
        const glm::vec3 offset = w->transform().Position() - workers->spawnPoint->Position();
        EXPECT_EQ(offset.y, 0.f);
        EXPECT_LE(glm::length(offset), 1.f + 1e-5f);
    }
}

TEST_F(CharactersTest, SpeedUpWalksAtOneAndAHalfTimesAndTurnsAQuarterOfTheWayPerFrame) {
    workers->CreateCharacters(1);
    registers->ShowRegisters(0);
    Worker* w = workers->workers[0];
    // The state is set by hand so that the worker does not walk on its own and MoveTo below is the
    // only thing moving it.
    w->CurrentState = WState::FindRegister; // no register open: it stands still
    Frames(1);                              // the clock now reports a 60 fps frame time
    const glm::vec3 start = w->transform().Position();
    w->ActivateSpeedUp();
    for (int i = 0; i < 60; ++i) {
        w->MoveTo({1, 0, 0});
        Frames(1);
    }
    // Sixty frames are one second, so 15 units mean a walking speed of 10 units a second times
    // 1.5.
    EXPECT_NEAR(glm::length(w->transform().Position() - start), 15.f, 1e-3f);
    EXPECT_FLOAT_EQ(w->animator->speed, 1.5f);

    // A turn to face straight behind never completes in one frame but converges.
    const glm::vec3 forward = w->transform().Forward();
    w->LookAt(-forward);
    // A quarter of 180 degrees is 45, where the dot product is about -0.71 against the target and
    // 0.71 against the old direction. The bound only rules out a turn made in one go.
    EXPECT_GT(glm::dot(w->transform().Forward(), forward), -0.99f);
    for (int i = 0; i < 60; ++i)
        w->LookAt(-forward);
    // With three quarters of the angle left after each call, 60 calls leave 0.75^60, about 3e-8 of
    // it.
    EXPECT_GT(glm::dot(w->transform().Forward(), -forward), 0.9999f);
    // For exactly opposite directions the turning axis is ambiguous. This checks that the worker
    // turned about the vertical and did not tip over.
    EXPECT_NEAR(w->transform().Forward().y, 0.f, 1e-5f);
}

TEST_F(CharactersTest, QueriesSkipClosedRegistersAndDestroyedClaims) {
    registers->ShowRegisters(2);
    EXPECT_FALSE(registers->cashRegisters[2]->IsActive());
    EXPECT_EQ(registers->GetReadyForCostumerCashRegister(), registers->cashRegisters[0]);
    EXPECT_EQ(registers->GetReadyForWorkerCashRegister(), registers->cashRegisters[0]);
    // Closed registers keep the new worker from having one to claim, so the claim on register 1
    // can be set by hand before they open again.
    registers->ShowRegisters(0);
    workers->CreateCharacters(1);
    registers->cashRegisters[1]->Worker = workers->workers[0];
    registers->ShowRegisters(2);
    EXPECT_EQ(registers->GetCashRegisterWithWorker(), registers->cashRegisters[1]);
    EXPECT_EQ(registers->GetCashRegisterWithWorkerAndNoCostumer(), registers->cashRegisters[1]);
    // Register 1 has its worker, so the search for a place to work returns the other open one.
    EXPECT_EQ(registers->GetReadyForWorkerCashRegister(), registers->cashRegisters[0]);
    // Nothing here clears the claim. It has to stop counting because the worker it refers to is
    // destroyed.
    workers->CreateCharacters(0);
    Frames(1);
    EXPECT_FALSE(registers->cashRegisters[1]->IsWorkerReady());
    EXPECT_EQ(registers->GetCashRegisterWithWorker(), nullptr);
}

} // namespace
