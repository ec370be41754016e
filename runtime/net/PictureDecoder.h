#pragma once

#include <cstdint>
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

    /// Pictures from outside larger than this on either side, or in all, are refused rather
    /// than decoded into a huge buffer (64 MB at the pixel limit).
    static constexpr int MAX_SIDE = 8192;
    static constexpr std::uint64_t MAX_PIXELS = 4096u * 4096u;

    /// Null (and `error` says why) for bytes that are no PNG or JPEG, or one too large by its
    /// header, which is read before anything is decoded.
    static std::shared_ptr<BitmapData> decode(std::string_view bytes, std::string& error);
    /// A picture file of the app's own (library art), at whatever size it has. Null (and
    /// `error` says why) when it cannot be read.
    static std::shared_ptr<BitmapData> decodeFile(const std::filesystem::path& file, std::string& error);
};

} // namespace rt
