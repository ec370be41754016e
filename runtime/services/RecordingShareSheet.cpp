/*
 * Keeps a picture's size and first pixel instead of the picture itself, so later drawing cannot
 * change a record; without a picture those fields stay zero.
 */
#include "runtime/services/RecordingShareSheet.h"

#include "runtime/BitmapData.h"

namespace rt {

void RecordingShareSheet::share(const std::string& text, const std::shared_ptr<const BitmapData>& picture) {
    Shared shared{text};
    if (picture) {
        shared.pictureWidth = picture->width();
        shared.pictureHeight = picture->height();
        shared.firstPixel = picture->getPixel32(0, 0);
    }
    shares_.push_back(std::move(shared));
}

void RecordingShareSheet::send(const char* type) {
    Event event(type);
    dispatchEvent(event);
}

} // namespace rt
