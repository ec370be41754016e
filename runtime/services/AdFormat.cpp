/*
 * Gives each ad format a fixed text name; a value outside the enum yields "unknown".
 */
#include "runtime/services/AdFormat.h"

namespace rt {

const char* adFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::RewardedVideo:
        return "rewardedVideo";
    }
    return "unknown";
}

} // namespace rt
