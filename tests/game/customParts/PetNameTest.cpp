#include "game/customParts/PetName.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PetNameTest, KeepsTheCapAndLeavesOutWhatIsNotAName) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"Pip", "Pip"},
        {"", ""},
        {"Mr Lemon", "Mr Lemon"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
        // Characters, not bytes: twelve CJK characters are 36 bytes.
        {"\xe3\x83\xac\xe3\x83\xa2\xe3\x83\xb3\xe3\x81\xa1\xe3\x82\x83\xe3\x82\x93\xe3\x83\xac\xe3\x83\xa2"
         "\xe3\x83\xb3"
         "\xe3\x81\xa1\xe3\x82\x83\xe3\x82\x93\xe3\x83\xac\xe3\x83\xa2",
         "\xe3\x83\xac\xe3\x83\xa2\xe3\x83\xb3\xe3\x81\xa1\xe3\x82\x83\xe3\x82\x93\xe3\x83\xac\xe3\x83\xa2"
         "\xe3\x83\xb3"
         "\xe3\x81\xa1\xe3\x82\x83\xe3\x82\x93"},
        {"Pi\np", "Pip"},
        {"\tPip\r", "Pip"},
        {"Pip\x7f", "Pip"},
        {"Pi\xe2\x80\xa8p", "Pip"},
        // Broken bytes and overlong forms are dropped, the rest of the name stays.
        {"P\xffip", "Pip"},
        {"P\xc0\xafip", "Pip"},
        {"Pip\xe3\x83", "Pip"},
        {"\xf0\x9f\x8d\x8b Pip", "\xf0\x9f\x8d\x8b Pip"},
        // Left-out characters do not count towards the cap.
        {"\n\n\nABCDEFGHIJKLM", "ABCDEFGHIJKL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PetName::clean(c.typed), c.kept) << c.typed;
}

} // namespace
} // namespace game
