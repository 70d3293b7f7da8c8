// What the scene builder guarantees a sell area, checked where it is used: a build that breaks it
// stops at its cause (in builds without NDEBUG) instead of a worker idling or a sale paying nothing.
#include "SellAreaFixture.h"

namespace {

using namespace selltest;

enum class Fault { NoPickPoint, NoCurrency };
struct FaultCase {
    Fault fault;
    const char* message;
};

class WiringContracts : public SellAreaTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WiringContracts, StopAtTheirCause) {
#ifdef NDEBUG
    GTEST_SKIP() << "contracts are checked in builds without NDEBUG (the dev preset)";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Stock(1);
    registers->ShowRegisters(1);
    workers->CreateCharacters(1);
    costumers->CreateCharacters(1);
    if (GetParam().fault == Fault::NoPickPoint) container->PickPoint = nullptr;
    if (GetParam().fault == Fault::NoCurrency) {
        scene->Destroy(CurrencyController::Instance->gameObject());
        scene->EndFrame();
    }
    EXPECT_DEATH(FramesUntil([&] { return costumers->productsSold == 1; }), GetParam().message);
#endif
}

INSTANTIATE_TEST_SUITE_P(SellArea, WiringContracts,
                         ::testing::Values(FaultCase{Fault::NoPickPoint, "no pick point"},
                                           FaultCase{Fault::NoCurrency, "no CurrencyController"}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return info.param.fault == Fault::NoPickPoint ? "NoPickPoint" : "NoCurrency";
                         });

} // namespace
