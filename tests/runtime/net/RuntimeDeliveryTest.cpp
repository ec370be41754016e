/*
 * A web reply and the end of a sound are both made to happen between frames, and their callbacks
 * must stay silent until the next frame is advanced.
 */
#include "runtime/audio/RecordingSoundSystem.h"
#include "runtime/net/FakeTransport.h"
#include "runtime/net/HttpClient.h"
#include "tests/runtime/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace std::chrono_literals;

class RuntimeDeliveryTest : public rt::testing::RuntimeFixture {};

TEST_F(RuntimeDeliveryTest, WebOutcomesAndSoundEndsArriveAfterTheFrame) {
    auto& fake = dynamic_cast<rt::FakeTransport&>(runtime().http().transport());
    std::optional<rt::HttpResponse> answer;
    runtime().http().get("http://server/time", {{"dummy", "1"}},
                         [&](const rt::HttpResponse& r) { answer = r; });
    fake.replyOldest(200, "{}");

    auto sound = std::dynamic_pointer_cast<rt::RecordingSoundSystem>(runtime().soundPtr());
    // The transport cast above throws on a wrong type, while this one yields null, so it needs its
    // own check.
    ASSERT_TRUE(sound);
    sound->setRequireFiles(false);
    auto channel = sound->play(sound->load("beep.wav"), 0, 1);
    bool ended = false;
    channel->addEventListener(rt::SoundChannel::SOUND_COMPLETE, [&](rt::Event&) { ended = true; });
    sound->finish(*channel);

    EXPECT_FALSE(answer);
    EXPECT_FALSE(ended);
    // A single frame must deliver both events. The callbacks write to locals by reference.
    runtime().frameLoop().advanceFrames(1);
    EXPECT_TRUE(answer && answer->ok());
    EXPECT_TRUE(ended);
}

} // namespace
