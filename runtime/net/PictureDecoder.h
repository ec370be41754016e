#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class BitmapData;

/// Turns the bytes of a PNG or JPEG file into a BitmapData.
class PictureDecoder final {
public:
    PictureDecoder() = delete;

    /// Pictures from outside larger than this on either side are refused rather than decoded
    /// into a huge buffer.
    static constexpr int MAX_SIDE = 8192;

    /// Null (and `error` says why) for bytes that are no picture or one too large.
    static std::shared_ptr<BitmapData> decode(std::string_view bytes, std::string& error);
};

} // namespace rt
