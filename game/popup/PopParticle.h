#pragma once

#include "runtime/Sprite.h"

#include <memory>
#include <vector>

namespace rt {
class MovieClip;
}

namespace game {

/// A confetti burst over the whole design stage: 30 pieces of "Res_mc_particle" made over the
/// first frames (one in two frames, by chance), each falling, turning and shrinking until it is
/// gone; once all 30 are made and gone the burst takes itself off its parent.
///
/// Use: `Framework::current().root->addChild(std::make_shared<PopParticle>())`. The burst runs from its
/// addition to the stage; one that leaves the stage sooner stops and drops its pieces.
///
/// Ownership: the burst owns its pieces as children; whoever added it owns the burst until it
/// removes itself.
class PopParticle final : public rt::Sprite {
public:
    static constexpr const char* PIECE_LINKAGE = "Res_mc_particle";
    static constexpr int MAX = 30;
    static constexpr double STAGE_WIDTH = 640;
    /// The fastest extra fall, given while no piece is made yet; it fades to 0 at MAX pieces.
    static constexpr double EXTRA_FALL = 10;
    static constexpr double MIN_SPEED = 1;
    static constexpr double MAX_SPEED = 6;
    static constexpr double SPIN = 4;
    static constexpr double SHRINK = 0.015;

    PopParticle();
    ~PopParticle() override;

    /// One frame of the burst (its frame listener runs it while it is on the stage).
    void step();

    int made() const { return made_; }
    std::size_t liveCount() const { return pieces_.size(); }
    bool isRunning() const { return running_; }

private:
    struct Piece {
        std::shared_ptr<rt::MovieClip> clip;
        double speed = 0;
        double spin = 0;
    };

    void makePiece();
    void onAddedToStage(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void onEnterFrame(rt::Event& event);
    void stopRunning();
    void clear();

    std::vector<Piece> pieces_;
    int made_ = 0;
    bool running_ = false;
    rt::ListenerHandle enterFrame_;
};

} // namespace game
