/*
 * Saves a share as numbered files, then turns the result into a pair of events. The writing
 * happens inside the call, while the events are queued on the scheduler, so listeners run after
 * the caller has returned. The folder and the running number are shared by successive calls, and
 * the sheet must be owned by a shared_ptr for its events to arrive.
 */
#include "runtime/services/DesktopShareSheet.h"

#include "runtime/BitmapData.h"
#include "runtime/Log.h"
#include "runtime/Scheduler.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fstream>
#include <vector>

namespace rt {

DesktopShareSheet::DesktopShareSheet(std::filesystem::path folder, std::weak_ptr<Scheduler> scheduler)
    : folder_(std::move(folder)), scheduler_(std::move(scheduler)) {}

void DesktopShareSheet::share(const std::string& text, const std::shared_ptr<const BitmapData>& picture) {
    if (write(text, picture.get()))
        report({COMPLETE, CLOSED});
    else
        report({FAILED, CLOSED});
}

bool DesktopShareSheet::write(const std::string& text, const BitmapData* picture) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    std::filesystem::path base;
    // A number is taken only if neither file exists: with share-1.txt and share-2.png present, the
    // base becomes share-3 and next_ ends at 4. A lookup that errors counts as "not there", so an
    // unreadable folder ends the loop and shows up when the file is opened.
    do {
        base = folder_ / ("share-" + std::to_string(next_++));
    } while (std::filesystem::exists(base.string() + ".txt", error) ||
             std::filesystem::exists(base.string() + ".png", error));

    std::ofstream out(base.string() + ".txt", std::ios::binary);
    out << text;
    // Closing flushes the buffer, so the check below also catches a write that fails only at that
    // point.
    out.close();
    if (!out) {
        Log::warning("share: cannot write into " + folder_.string());
        return false;
    }
    if (picture && picture->width() > 0 && picture->height() > 0) {
        // A copy: SDL wants a mutable buffer, and the caller keeps drawing into the original.
        std::vector<std::uint8_t> pixels(picture->pixels().begin(), picture->pixels().end());
        // SDL does not copy the pixels here, so the vector must stay alive until the surface is
        // freed.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture->width(), picture->height(), 32,
                                               static_cast<int>(picture->stride()), SDL_PIXELFORMAT_RGBA32);
        const bool saved = surface && IMG_SavePNG(surface, (base.string() + ".png").c_str()) == 0;
        SDL_FreeSurface(surface);
        if (!saved) {
            Log::warning(std::string("share: cannot write the picture: ") + SDL_GetError());
            return false;
        }
    }
    lastShare_ = base.string() + ".txt";
    Log::info("share: written to " + lastShare_.string());
    return true;
}

void DesktopShareSheet::report(std::initializer_list<const char*> types) {
    auto scheduler = scheduler_.lock();
    if (!scheduler)
        return;
    // The queued callback holds no ownership, so a pending report does not keep the sheet alive.
    // The types are copied into strings because the initializer list's array ends with the call.
    std::weak_ptr<EventDispatcher> weak = weak_from_this();
    std::vector<std::string> list(types.begin(), types.end());
    scheduler->delay(std::chrono::milliseconds(0), [weak, list] {
        for (const auto& type : list) {
            // Locked again for each event, since a listener may release the last reference to the
            // sheet between two events.
            auto self = weak.lock();
            if (!self)
                return;
            Event event(type);
            self->dispatchEvent(event);
        }
    });
}

} // namespace rt
