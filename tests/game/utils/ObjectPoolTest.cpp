/*
 * Checks the order in which the pool hands objects out and how it keeps its active and idle lists.
 * The fixture supplies a counting factory, so an object's id shows when it was made. A separate
 * test runs a pool with no factory.
 */
#include "game/utils/ObjectPool.h"

#include <gtest/gtest.h>
#include <memory>

namespace game {
namespace {

struct Thing {
    int id;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() {
        // Ids start at 1, and made is read at each call, not when the lambda is set.
        pool.onCreate = [this] { return std::make_shared<Thing>(Thing{++made}); };
    }
    ObjectPool<Thing> pool;
    int made = 0;
};

TEST_F(ObjectPoolTest, IdleObjectsComeBackFirstInFirstOut) {
    auto a = pool.getInstance();
    auto b = pool.getInstance();
    pool.returnInstance(a);
    pool.returnInstance(b);
    EXPECT_EQ(pool.getInstance(), a);
    EXPECT_EQ(pool.getInstance(), b);
    // Objects 1 and 2 are both out again, so the pool has to make a third.
    EXPECT_EQ(pool.getInstance()->id, 3);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool.activeList().size(), 3u);
    EXPECT_TRUE(pool.deactiveList().empty());
}

TEST_F(ObjectPoolTest, ReturningTwiceOrReturningAStrangerIsIgnored) {
    auto a = pool.getInstance();
    pool.returnInstance(a);
    pool.returnInstance(a);
    pool.returnInstance(std::make_shared<Thing>(Thing{99}));
    EXPECT_EQ(pool.deactiveList(), std::vector<std::shared_ptr<Thing>>{a});
    EXPECT_TRUE(pool.activeList().empty());

    // The lists handed out are copies.
    auto copy = pool.deactiveList();
    copy.clear();
    EXPECT_EQ(pool.deactiveList().size(), 1u);
}

TEST(ObjectPoolUnsetTest, AnUnsetFactoryGivesNothingButRecordsIt) {
    ObjectPool<Thing> pool;
    EXPECT_EQ(pool.getInstance(), nullptr);
    // The null result still takes a place in the active list until dispose() empties it.
    EXPECT_EQ(pool.activeList(), std::vector<std::shared_ptr<Thing>>{nullptr});
    pool.dispose();
    EXPECT_TRUE(pool.activeList().empty());
}

} // namespace
} // namespace game
