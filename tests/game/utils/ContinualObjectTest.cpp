/*
 * Checks how a list of numbered children is collected from a display parent by name prefix. With a
 * count, the list has exactly that many entries, placed by number; without one, it holds just the
 * children found.
 */
#include "game/utils/ContinualObject.h"

#include "runtime/Sprite.h"

#include <gtest/gtest.h>
#include <memory>

namespace game {
namespace {

// Returns the child so that a test can compare entries by identity.
std::shared_ptr<rt::Sprite> child(rt::Sprite& parent, const std::string& name) {
    auto c = std::make_shared<rt::Sprite>();
    c->setName(name);
    parent.addChild(c);
    return c;
}

TEST(ContinualObjectTest, ACountedListFollowsTheNumbersNotTheDisplayOrder) {
    rt::Sprite window;
    std::vector<std::shared_ptr<rt::Sprite>> byNumber(8);
    // Added out of order, so that display order and number order differ.
    for (const int n : {3, 0, 7, 5, 1, 6, 2, 4})
        byNumber[static_cast<std::size_t>(n)] = child(window, "img" + std::to_string(n));
    child(window, "bg");

    const ContinualObject list(window, "img", 8);
    ASSERT_EQ(list.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(list[i], byNumber[i]) << i;
    // The length of "img", the part before the number.
    EXPECT_EQ(list.prefixLength(), 3u);
}

TEST(ContinualObjectTest, AMissingNameLeavesAnEmptyEntry) {
    rt::Sprite window;
    child(window, "img0");
    child(window, "img2");
    const ContinualObject list(window, "img", 3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(list[0], nullptr);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_NE(list[2], nullptr);
}

// The order is numeric: as text, "img10" would come before "img2". Names with no digits or with
// letters after the prefix are skipped, and gaps leave no empty entries.
TEST(ContinualObjectTest, WithoutACountEveryNumberedChildInAscendingOrder) {
    rt::Sprite window;
    auto ten = child(window, "img10");
    auto two = child(window, "img2");
    child(window, "img");
    child(window, "imgx");
    child(window, "img3b");
    child(window, "pic1");
    auto zero = child(window, "img0");
    const ContinualObject list(window, "img");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], zero);
    EXPECT_EQ(list[1], two);
    EXPECT_EQ(list[2], ten);
}

} // namespace
} // namespace game
