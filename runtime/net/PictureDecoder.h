#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class BitmapData;

/// Turns a PNG or JPEG picture into a BitmapData (straight RGBA), from bytes that came from
/// outside or from a file that the app ships. PNG is decoded straight into the bitmap's own
/// pixels. Safe to call from several threads at once.
class PictureDecoder final {
public:
    PictureDecoder() = delete;

    /// Pictures from outside larger than this on either side are refused rather than decoded
    /// into a huge buffer.
    static constexpr int MAX_SIDE = 8192;

    /// Null (and `error` says why) for bytes that are no picture or one too large.
    static std::shared_ptr<BitmapData> decode(std::string_view bytes, std::string& error);
    /// A picture file of the app's own (library art), at whatever size it has. Null (and
    /// `error` says why) when it cannot be read.
    static std::shared_ptr<BitmapData> decodeFile(const std::filesystem::path& file, std::string& error);
};

} // namespace rt
