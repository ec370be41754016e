/*
 * Pins when the pet's looks announce a change: on each set of a known part and once on a reset,
 * but not on a new name or an unknown part. Listeners may therefore hear of a part that kept its
 * value.
 */
#include "game/customParts/CustomData.h"

#include <gtest/gtest.h>
#include <memory>

namespace game {
namespace {

TEST(CustomDataTest, EveryPartSetterAnnouncesEvenWithoutAChange) {
    auto custom = std::make_shared<CustomData>();
    int changes = 0;
    custom->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });

    for (const char* part :
         {CustomData::HEAD, CustomData::EYE, CustomData::BODY, CustomData::ETC, CustomData::GOOD}) {
        const int before = changes;
        EXPECT_TRUE(custom->setPart(part, 7));
        EXPECT_EQ(custom->part(part), 7u) << part;
        EXPECT_TRUE(custom->setPart(part, 7));
        EXPECT_EQ(changes, before + 2) << part;
    }
    // The name is a plain field, and names that are no part change nothing.
    custom->name = "Pip";
    EXPECT_FALSE(custom->setPart(CustomData::GOVE, 3));
    EXPECT_EQ(custom->part(CustomData::GOVE), 0u);
    // Five parts set twice make 10; the refused part and the name add nothing.
    EXPECT_EQ(changes, 10);

    // One event covers all the parts, and the name is not part of a reset.
    custom->reset();
    EXPECT_EQ(changes, 11);
    EXPECT_EQ(custom->head() + custom->eye() + custom->body() + custom->etc() + custom->good(), 0u);
    EXPECT_EQ(custom->name, "Pip");
}

TEST(CustomDataTest, DefaultsDescribeAnUnnamedPet) {
    const CustomData custom;
    EXPECT_EQ(custom.name, "test");
    EXPECT_EQ(custom.head(), 0u);
    // The first number after the name is the head and the last is the good flag.
    const CustomData can("Pip", 4, 0, 0, 0, 1);
    EXPECT_EQ(can.head(), 4u);
    EXPECT_EQ(can.good(), 1u);
}

} // namespace
} // namespace game
