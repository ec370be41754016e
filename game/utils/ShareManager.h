#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {
class BitmapData;
class EventDispatcher;
class MovieClip;
} // namespace rt

namespace game {

/// Opens the phone's share sheet with a text about the game and a picture, and announces a
/// finished share (the share-gift window rewards it).
///
/// The text, the picture clip ("Res_mc_share", one share picture per frame), its bitmap and a
/// shuffled order of its frames are made at the first share of the run and kept: later shares
/// keep the first share's language, and walk through every frame in that order before
/// repeating it. Each share draws the next frame over the bitmap without clearing it.
///
/// A finished share is the sheet's CLOSED report on Android (so a sheet closed without sharing
/// counts too) and its COMPLETE report elsewhere; it logs "share-complete" with the current
/// scene and sends COMPLETE on `dispatcher`. Without a share sheet `share()` does nothing.
///
/// All state is static.
class ShareManager final {
public:
    ShareManager() = delete;

    static constexpr const char* LINKAGE = "Res_mc_share";
    static constexpr const char* TEXT_KEY = "ShareManager-msg";

    static void share();
    /// Lives for the whole process; listeners capture weakly or remove themselves.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

    /// The share text of the run ("" before the first share).
    static const std::string& share_msg();
    /// The picture handed to the sheet (null before the first share).
    static const std::shared_ptr<rt::BitmapData>& share_bd();
    /// The frame order (indices from 0) and the pictures drawn so far in this run.
    static const std::vector<int>& frameOrder();
    static int count();

private:
    static void prepare();
    static void finished();
};

} // namespace game
