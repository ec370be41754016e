/*
 * Carries one request at a time from load, through the HTTP client's callback, to arrived, which
 * decodes the body, swaps the child bitmap and sends the event. A non-zero request id marks a load
 * in flight, and load closes it before starting another. The callback holds only a weak reference,
 * so a pending request does not keep the loader alive.
 */
#include "runtime/net/PictureLoader.h"

#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/net/PictureDecoder.h"

namespace rt {

PictureLoader::~PictureLoader() {
    close();
}

void PictureLoader::load(const std::string& url) {
    close();
    std::weak_ptr<EventDispatcher> weak = weak_from_this();
    runtime_ = &Runtime::current();
    request_ = runtime_->http().get(url, {}, [weak](const HttpResponse& response) {
        if (auto self = weak.lock())
            static_cast<PictureLoader&>(*self).arrived(response);
    });
}

void PictureLoader::close() {
    if (request_ == 0)
        return;
    // The runtime may have ended (the end of a run, a test) before its loaders.
    if (Runtime::tryCurrent() == runtime_)
        runtime_->http().cancel(request_);
    request_ = 0;
}

void PictureLoader::arrived(const HttpResponse& response) {
    // Cleared before events go out, so a listener may call load without cancelling this finished
    // request.
    request_ = 0;
    std::shared_ptr<BitmapData> picture;
    std::string error = response.error;
    if (response.ok())
        picture = PictureDecoder::decode(response.body, error);
    if (!picture) {
        Log::info("picture: not loaded: " + error);
        Event failed(Event::IO_ERROR);
        dispatchEvent(failed);
        return;
    }
    if (content_)
        removeChild(content_.get());
    content_ = std::make_shared<Bitmap>(std::move(picture));
    addChild(content_);
    Event done(Event::COMPLETE);
    dispatchEvent(done);
}

} // namespace rt
