#pragma once

#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"
#include "runtime/net/HttpClient.h"

#include <memory>
#include <string>

namespace rt {

class Runtime;

/// A display object that shows a picture loaded from a web address (PNG or JPEG).
///
/// `load` fetches the picture with the runtime's HttpClient; when it has arrived and decoded,
/// it replaces what the loader showed and COMPLETE is sent; any failure (no answer, an error
/// status, bytes that are no picture) sends IO_ERROR and keeps the old picture. A new `load`
/// drops the one still in flight. Always owned by shared_ptr; a loader that dies or is closed
/// mid-load sends nothing.
class PictureLoader final : public Sprite {
public:
    PictureLoader() = default;
    ~PictureLoader() override;

    void load(const std::string& url);
    /// Drops the load in flight, if any.
    void close();

    /// The picture shown now, or null before the first one arrived.
    const std::shared_ptr<Bitmap>& content() const { return content_; }
    bool isLoading() const { return request_ != 0; }

private:
    void arrived(const HttpResponse& response);

    std::shared_ptr<Bitmap> content_;
    HttpClient::RequestId request_ = 0;
    /// The runtime whose client carries the request, so that a stale id never reaches another.
    Runtime* runtime_ = nullptr;
};

} // namespace rt
