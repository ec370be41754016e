#pragma once

#include "runtime/EventDispatcher.h"

#include <memory>
#include <string>

namespace rt {

class BitmapData;

/// The device's share sheet.
///
/// After `share`, the sheet reports on this dispatcher with plain events, on the main thread
/// and never inside `share`: COMPLETE when the user shared, CANCELLED or FAILED otherwise, and
/// CLOSED when the sheet has gone (after any of them; on some devices it is the only report).
class ShareSheet : public EventDispatcher {
public:
    static constexpr const char* COMPLETE = "shareComplete";
    static constexpr const char* CANCELLED = "shareCancelled";
    static constexpr const char* FAILED = "shareFailed";
    static constexpr const char* CLOSED = "shareClosed";

    ~ShareSheet() override = default;

    virtual bool isSupported() const = 0;
    /// Opens the sheet with a text and an optional picture. The picture is copied before the
    /// call returns, so the caller may draw into it again.
    virtual void share(const std::string& text, const std::shared_ptr<const BitmapData>& picture) = 0;
};

} // namespace rt
