/*
 * These tests check which level comes next: the starting levels in order, then the random ones in
 * shuffled cycles, with one running number that is saved and restored. Templates produce levels
 * whose ids reveal where they came from, so the expected order can be written as plain ids. The
 * generator tests prepare the store first, then build a generator that reads it, and then spawn.
 * The queue tests at the end use the two queue types alone, with integers in place of templates.
 */
#include "../TestState.h"
#include "../e2e/Play.h"

#include "core/Level.h"
#include "core/LevelsGenerator.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/save/SaveStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Template i builds a Level with id base + i, so a spawned level names its template.
std::vector<Template> Templates(int count, int base) {
    std::vector<Template> out;
    // The lambda captures its own copy of the id, so each template still builds the right level
    // after the loop variable has moved on.
    for (int i = 0; i < count; ++i)
        out.push_back({"Level" + std::to_string(base + i),
                       [id = base + i](GameObject& root) { root.AddComponent<Level>()->id = id; }});
    return out;
}

// Copies the list into a vector so that it can be compared with the expected values and sorted.
std::vector<int> Indices(const std::list<int>& l) {
    return {l.begin(), l.end()};
}

class LevelsGeneratorTest : public play::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A fixed seed makes the shuffles the same on each run.
        Random::Seed(7);
    }
    // Starting templates get ids 0.., random ones 100..
    LevelsGeneratorPrefabs* Make(int starting, int random) {
        // The old scene is destroyed before its successor is created, so the two never overlap.
        // Pointers from an earlier Make are dangling after this.
        scene.reset();
        scene = std::make_unique<Scene>();
        // The scope stays open until Make returns, so both template queues are filled before it
        // closes. Callers rely on the saved number being loaded by then.
        Scene::BuildScope build(*scene);
        auto* gen = scene->CreateObject("LevelsGenerator")->AddComponent<LevelsGeneratorPrefabs>();
        gen->StartingLevelPrefabsQueue.levelPrefabs = Templates(starting, 0);
        gen->RandomLevelPrefabsQueue.levelPrefabs = Templates(random, 100);
        return gen;
    }
    void EndFrame() { scene->EndFrame(); }
};

struct LoadCase {
    const char* name;
    std::optional<int> saved;
    int starting, random;
    int index;                      // currentLevelIndex after loading
    std::vector<int> startingQueue; // the starting queue's indices
    int randomHead;
};

TEST_F(LevelsGeneratorTest, LoadsTheSavedNumberAndPreparesBothQueuesWithoutSpawning) {
    // The number counts the starting levels first and the random ones after them. With 3 starting
    // and 4 random, a saved 5 means random index 5 - 3 = 2, and the valid numbers end at 6, so 9
    // falls back to 2. The starting queue drops what lies behind: a saved 1 leaves 1, 2.
    const std::vector<LoadCase> cases = {
        {"no save: level 0, everything ahead", std::nullopt, 3, 4, 0, {0, 1, 2}, 0},
        {"a random level's number is kept", 5, 3, 4, 5, {2}, 2},
        {"beyond every level: the last starting one", 9, 3, 4, 2, {2}, 3},
        {"a negative number: the first level", -4, 3, 4, 0, {0, 1, 2}, 0},
        {"a starting level's number", 1, 3, 4, 1, {1, 2}, 0},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so a case without a save must delete the file or it would
        // load the previous case's number. This has to happen before Make, which reads it.
        if (c.saved)
            SaveStore::Save<int32_t>(LevelsGenerator::SaveKey, *c.saved);
        else
            SaveStore::DeleteFile();
        LevelsGeneratorPrefabs* gen = Make(c.starting, c.random);
        EXPECT_EQ(LevelsGenerator::Instance, gen);
        EXPECT_EQ(gen->currentLevelIndex, c.index);
        EXPECT_EQ(Indices(gen->StartingLevelPrefabsQueue.levelsIndices), c.startingQueue);
        // The random queue holds every template once, the head first.
        std::vector<int> random = Indices(gen->RandomLevelPrefabsQueue.levelsIndices);
        ASSERT_FALSE(random.empty());
        EXPECT_EQ(random.front(), c.randomHead);
        // Only the head is fixed; the rest is shuffled, so the contents are compared after
        // sorting.
        std::sort(random.begin(), random.end());
        EXPECT_EQ(random, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(gen->CurrentLevel(), nullptr);
    }
}

struct SpawnCase {
    const char* name;
    int starting, random;
    std::vector<int> levelIds;    // ids of the levels SpawnNextLevel makes, in order
    std::vector<int> levelNumber; // currentLevelIndex after each
};

TEST_F(LevelsGeneratorTest, SpawnNextLevelRunsTheStartingLevelsThenTheRandomOnes) {
    // A generator begins at level 0 and the first spawn already moves on, hence 1, 2, 0 for three
    // starting levels. A random level's number is the starting count plus its index: 1 + 0 = 1 in
    // the second case and 0 + 0 = 0 in the third.
    const std::vector<SpawnCase> cases = {
        {"no random templates: the starting levels forever", 3, 0, {1, 2, 0, 1, 2, 0}, {1, 2, 0, 1, 2, 0}},
        {"one random template repeats", 1, 1, {100, 100, 100}, {1, 1, 1}},
        {"only random templates", 0, 1, {100, 100}, {0, 0}},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStore::DeleteFile();
        LevelsGeneratorPrefabs* gen = Make(c.starting, c.random);
        std::vector<int> spawned, numbers;
        // A null level is recorded as -1, which matches no expected id.
        auto sub = gen->OnLevelSpawned.Subscribe([&](Level* l) { spawned.push_back(l ? l->id : -1); });
        Level* previous = nullptr;
        for (size_t i = 0; i < c.levelIds.size(); ++i) {
            // The reference is taken before the spawn and checked after EndFrame, once the old
            // object has been destroyed. In the first round there is no previous level, so the
            // check passes trivially.
            Ref<Level> before = previous;
            gen->SpawnNextLevel();
            numbers.push_back(gen->currentLevelIndex);
            EndFrame();
            EXPECT_FALSE(before.Get()) << "the previous level object is destroyed";
            previous = gen->CurrentLevel();
        }
        EXPECT_EQ(spawned, c.levelIds);
        EXPECT_EQ(numbers, c.levelNumber);
        EXPECT_EQ(scene->FindObjectsOfType<Level>().size(), 1u);
    }
}

// Leaving the starting levels, the random queue's head is played, not dropped: with 2 starting and 3
// random levels the first random cycle holds 100, 101 and 102 once each, whatever the seed, and a
// restart on the last starting level does the same.
TEST_F(LevelsGeneratorTest, TheFirstRandomCycleHoldsEveryRandomLevelOnce) {
    for (const bool restart : {false, true})
        for (const int seed : {1, 2, 3, 42}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (restart ? ", restarted on level 1" : ""));
            SaveStore::DeleteFile();
            if (restart) SaveStore::Save<int32_t>(LevelsGenerator::SaveKey, 1);
            Random::Seed(static_cast<uint64_t>(seed));
            LevelsGeneratorPrefabs* gen = Make(2, 3);
            // Spawns the level of the loaded number without moving on, so ids begins with 0, or
            // with 1 after the restart.
            gen->RespawnCurrentLevel();
            std::vector<int> ids{gen->CurrentLevel()->id};
            for (int i = 0; i < 10; ++i) {
                gen->SpawnNextLevel();
                EndFrame();
                ids.push_back(gen->CurrentLevel()->id);
            }
            // Without a restart the ids run 0, 1 and then random, so the random part begins at
            // position 2. Restarted on level 1 they run 1 and then random, so it begins at
            // position 1.
            const size_t first = restart ? 1 : 2; // where the random levels begin
            EXPECT_EQ(ids.front(), restart ? 1 : 0);
            EXPECT_EQ((std::set<int>(ids.begin() + first, ids.begin() + first + 3)),
                      (std::set<int>{100, 101, 102}));
            for (size_t i = first + 1; i < ids.size(); ++i)
                EXPECT_NE(ids[i], ids[i - 1]) << "at " << i;
        }
}

TEST_F(LevelsGeneratorTest, RespawnAndDirectSpawnsSetTheLevelNumberAndItSurvivesARestart) {
    LevelsGeneratorPrefabs* gen = Make(2, 3);
    gen->RespawnCurrentLevel();
    EXPECT_EQ(gen->CurrentLevel()->id, 0);
    gen->SpawnRandomLevel(2);
    EXPECT_EQ(gen->CurrentLevel()->id, 102);
    // Two starting levels plus random index 2 gives number 4, while the id is 100 + 2 = 102.
    EXPECT_EQ(gen->currentLevelIndex, 4);
    EXPECT_EQ(gen->RandomLevelPrefabsQueue.CurrentLevelIndex(), 2);
    gen->SpawnRandomLevel(3); // outside: nothing changes
    gen->SpawnStartingLevel(-1);
    EXPECT_EQ(gen->CurrentLevel()->id, 102);
    gen->RespawnCurrentLevel();
    EXPECT_EQ(gen->CurrentLevel()->id, 102);
    EXPECT_EQ(gen->currentLevelIndex, 4);

    // Losing focus writes the number. The next generator reads 4 and turns it back into random
    // index 4 - 2 = 2, so the respawn gives level 102 again.
    scene->NotifyFocusLost();
    gen = Make(2, 3);
    EXPECT_EQ(gen->currentLevelIndex, 4);
    gen->RespawnCurrentLevel();
    EXPECT_EQ(gen->CurrentLevel()->id, 102);
    gen->SpawnStartingLevel(1);
    EXPECT_EQ(gen->CurrentLevel()->id, 1);
    EXPECT_EQ(gen->currentLevelIndex, 1);
}

// With both queues empty, each way of spawning must return quietly and leave the number at 0.
TEST_F(LevelsGeneratorTest, WithoutTemplatesNothingSpawns) {
    LevelsGeneratorPrefabs* gen = Make(0, 0);
    gen->SpawnNextLevel();
    gen->RespawnCurrentLevel();
    gen->SpawnStartingLevel(0);
    EXPECT_EQ(gen->CurrentLevel(), nullptr);
    EXPECT_EQ(gen->currentLevelIndex, 0);
}

// Random cycles, several seeds: the first cycle (from the current head) holds every level once; each
// later one every level but the one just played, once each; so no level comes twice in a row.
class LevelsQueueRandomCycles : public ::testing::TestWithParam<int> {
protected:
    // This fixture does not derive from the store fixture, so it resets the process state itself
    // and one seed cannot influence the next.
    void TearDown() override { ResetProcessState(); }
};

TEST_P(LevelsQueueRandomCycles, EveryLevelOncePerCycleAndNeverTwiceInARow) {
    Random::Seed(static_cast<uint64_t>(GetParam()));
    constexpr int r = 5;
    LevelsGenerator::LevelsQueueRandom<int> queue;
    queue.levelPrefabs = {0, 1, 2, 3, 4};
    queue.Initialize(0);
    std::vector<int> played{queue.CurrentLevelIndex()};
    // The head is already in the list, so 4 calls finish the first cycle, and 5 more cycles of 4
    // follow: 24 calls and 25 entries in all.
    for (int i = 0; i < r - 1 + 5 * (r - 1); ++i) {
        const int* level = queue.SelectNextLevelPrefab();
        ASSERT_NE(level, nullptr);
        played.push_back(*level);
    }
    std::vector<int> first(played.begin(), played.begin() + r);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 3, 4}));
    // Later cycles begin at 5, 9, 13, 17 and 21. The entry just before each start is the level
    // that its cycle must leave out.
    for (size_t start = r; start < played.size(); start += r - 1) {
        const int previous = played[start - 1];
        std::set<int> cycle(played.begin() + static_cast<long>(start),
                            played.begin() + static_cast<long>(start) + r - 1);
        // A set drops repeats, so a size of 4 means four different levels.
        EXPECT_EQ(cycle.size(), static_cast<size_t>(r - 1)) << "cycle from " << start;
        EXPECT_FALSE(cycle.count(previous)) << "cycle from " << start << " repeats " << previous;
    }
    for (size_t i = 1; i < played.size(); ++i)
        EXPECT_NE(played[i], played[i - 1]) << "at " << i;
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelsQueueRandomCycles, ::testing::Values(1, 2, 3, 42, 1000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Puts the seed into the test name, as in Seed42, so a failure tells
                             // which seed to run again.
                             return "Seed" + std::to_string(info.param);
                         });

TEST(LevelsQueueSequnetial, StartsAgainAtTheFirstAfterTheLastAndSelectsByIndex) {
    LevelsGenerator::LevelsQueueSequnetial<int> queue;
    queue.levelPrefabs = {10, 11, 12};
    std::vector<int> got;
    // The queue starts on index 0, and each call steps on before returning, so the first result is
    // 11 and 10 appears only after the wrap.
    for (int i = 0; i < 5; ++i)
        got.push_back(*queue.SelectNextLevelPrefab()); // initialises itself at 0
    EXPECT_EQ(got, (std::vector<int>{11, 12, 10, 11, 12}));
    // Five steps leave only index 2 in the queue, and selecting 0 makes it 0, 2. The next step
    // drops the 0 and gives 12, not 11.
    EXPECT_EQ(*queue.SelectLevelPrefabBy(0), 10);
    EXPECT_EQ(queue.CurrentLevelIndex(), 0);
    EXPECT_EQ(*queue.SelectNextLevelPrefab(), 12) << "the selected level goes to the front; the rest stay";
}

} // namespace
