/*
 * Turns a touch phase into a static string, with a value outside the enumerators read as "ended".
 */
#include "runtime/gpu/TouchPhase.h"

namespace rt::gpu {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Ended:
        return "ended";
    }
    return "ended";
}

} // namespace rt::gpu
