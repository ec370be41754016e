#pragma once

#include "runtime/services/ShareSheet.h"

#include <string>
#include <vector>

namespace rt {

/// The share sheet for tests: records what was shared and sends what the test says, at once
/// when the test calls (the test plays the device).
class RecordingShareSheet final : public ShareSheet {
public:
    struct Shared {
        std::string text;
        int pictureWidth = 0;
        int pictureHeight = 0;
        /// The picture's top-left pixel (0xAARRGGBB), to tell one picture from another.
        std::uint32_t firstPixel = 0;
    };

    bool isSupported() const override { return supported_; }
    void share(const std::string& text, const std::shared_ptr<const BitmapData>& picture) override;

    void setSupported(bool supported) { supported_ = supported; }
    const std::vector<Shared>& shares() const { return shares_; }

    void complete() { send(COMPLETE); }
    void cancel() { send(CANCELLED); }
    void fail() { send(FAILED); }
    void close() { send(CLOSED); }

private:
    void send(const char* type);

    bool supported_ = true;
    std::vector<Shared> shares_;
};

} // namespace rt
