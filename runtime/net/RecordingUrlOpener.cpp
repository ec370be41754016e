/*
 * Notes each address that open passes on, and reports success.
 */
#include "runtime/net/RecordingUrlOpener.h"

namespace rt {

bool RecordingUrlOpener::launch(const std::string& url) {
    opened_.push_back(url);
    return true;
}

} // namespace rt
