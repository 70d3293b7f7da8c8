/*
 * Estimates what a line earns per second untouched, reading its current state and keeping none of
 * its own. UnattendedRate first turns away lines that cannot run alone, then has one helper per
 * stage turn delays, distances and speeds into a rate; the smallest, counted in products, sets the
 * gold. The helpers lean on those early checks, so their order matters.
 */
#include "core/UnattendedRate.h"

#include "container/AutoBaker.h"
#include "container/Container.h"
#include "core/ProductionLine.h"
#include "platform/core/GameObject.h"
#include "sell/CashRegister.h"
#include "sell/Costumer.h"
#include "sell/SellArea.h"
#include "sell/Worker.h"
#include "tube/AutoSaw.h"
#include "tube/TubesMachine.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

namespace {

bool Shown(const Component* c) {
    return c && c->gameObject()->ActiveSelf();
}

// The caller must have checked autoSaw, which is read unguarded here. A sample of 60 pieces in 40
// seconds gives 1.5 a second; one of 20 seconds is too short, so the saw's delay decides.
double PiecesPerSecond(const TubesMachine& machine, const SawSample* sample) {
    if (sample && sample->seconds >= SawSample::MinSeconds) return sample->pieces / sample->seconds;
    const float delay = machine.autoSaw->Delay();
    return delay > 0 ? TubesMachine::AutoSpawnsPerDelay / delay : 0;
}

double BakesPerSecond(const Container& container) {
    const AutoBaker& baker = *container.autoBaker;
    // Were PulseTime 0.5, bakingSpeed 0.8 and delay 2, the cycle would be max(1, 0.8) + 2 = 3
    // seconds, a third of a bake each second.
    const double cycle = std::max<double>(2 * AutoBaker::PulseTime, container.bakingSpeed) + baker.delay;
    return cycle > 0 ? 1 / cycle : 0;
}

std::vector<const CashRegister*> OpenRegisters(const SellArea& sell) {
    std::vector<const CashRegister*> open;
    // Both positions are required because the sales functions below dereference them unchecked.
    if (sell.cashRegisters)
        for (const CashRegister* r : sell.cashRegisters->AllCashRegisters())
            if (Shown(r) && r->WorkerPosition && r->CostumerPosition) open.push_back(r);
    return open;
}

// Workers take the open registers in order; each sells one product per round trip.
double WorkerSales(const SellArea& sell, const std::vector<const CashRegister*>& open) {
    const WorkersController* workers = sell.workersController;
    const Transform* pickUp = workers && workers->Container ? workers->Container->PickUpPoint() : nullptr;
    if (!pickUp) return 0;
    const glm::vec3 pick = pickUp->Position();
    double sales = 0;
    for (size_t i = 0; i < workers->workers.size(); ++i) {
        const Worker* w = workers->workers[i];
        if (!w || !(w->speed > 0)) continue;
        // The index wraps, so with two registers the third worker shares the first. The modulo
        // needs a non-empty list, which SalesPerSecond ensures, and a skipped worker still uses up
        // its place.
        const float walk = glm::distance(pick, open[i % open.size()]->WorkerPosition->Position());
        sales += 1 / (2 * walk / w->speed + Worker::PickUpTime);
    }
    return sales;
}

// Each customer walks in to a register and off to the finish, where the next one starts.
double CustomerSales(const SellArea& sell, const std::vector<const CashRegister*>& open) {
    const CostumersController* costumers = sell.costumersController;
    if (!costumers || !costumers->startPoint || !costumers->FinishPoint) return 0;
    double walk = 0;
    for (const CashRegister* r : open) {
        const glm::vec3 spot = r->CostumerPosition->Position();
        walk += glm::distance(costumers->startPoint->Position(), spot) +
                glm::distance(spot, costumers->FinishPoint->Position());
    }
    // The mean route stands for every customer: at 20 units and speed 2, each brings 0.1 sales a
    // second.
    walk /= static_cast<double>(open.size());
    double sales = 0;
    for (const Costumer* c : costumers->Costumers)
        if (c && c->speed > 0) sales += walk > 0 ? c->speed / walk : 0;
    return sales;
}

double SalesPerSecond(const SellArea& sell) {
    const std::vector<const CashRegister*> open = OpenRegisters(sell);
    if (open.empty()) return 0;
    return std::min(WorkerSales(sell, open), CustomerSales(sell, open));
}

} // namespace

bool SampleFits(const ProductionLine& line, const SawSample& sample) {
    const TubesMachine* machine = line.tubesMachine();
    return machine && sample.tubesIndex == machine->currentUpgradeIndex &&
           sample.pinsPulled == machine->PinsPulled();
}

LineRate UnattendedRate(const ProductionLine& line, const SawSample* sample) {
    LineRate r;
    const TubesMachine* machine = line.tubesMachine();
    const Container* container = line.container();
    const SellArea* sell = line.sellArea();
    // A missing station also leaves the default limit, NotBought, with all rates zero.
    if (!line.IsBought || !machine || !container || !sell) return r;
    if (!Shown(machine->autoSaw) || !machine->shredder) {
        r.limit = LineStage::NoSaw;
        return r;
    }
    if (!Shown(container->autoBaker) || container->piecesPerSellable <= 0) {
        r.limit = LineStage::NoBaker;
        return r;
    }
    r.piecesPerSecond = PiecesPerSecond(*machine, sample && SampleFits(line, *sample) ? sample : nullptr);
    r.bakesPerSecond = BakesPerSecond(*container);
    r.salesPerSecond = SalesPerSecond(*sell);
    if (!(r.salesPerSecond > 0)) {
        r.limit = LineStage::NoSellers;
        return r;
    }
    const double fromPieces = r.piecesPerSecond / container->piecesPerSellable;
    r.productsPerSecond = std::min({fromPieces, r.bakesPerSecond, r.salesPerSecond});
    // Exact comparison works because std::min returns one of its inputs unchanged; a tie names the
    // earlier stage. With 2 pieces a second at 4 a product, 0.4 bakes and 0.6 sales, the pace is
    // min(0.5, 0.4, 0.6) = 0.4 and the limit Baker.
    r.limit = r.productsPerSecond == fromPieces         ? LineStage::Saw
              : r.productsPerSecond == r.bakesPerSecond ? LineStage::Baker
                                                        : LineStage::Sellers;
    r.goldPerSecond = r.productsPerSecond * static_cast<double>(line.FinalPrice());
    return r;
}
