/*
 * Works out an instance's pose at a frame by clamping outside the keyed range and blending between
 * the two surrounding keys inside it.
 */
#include "runtime/PoseKey.h"

#include <algorithm>

namespace rt {

Pose PoseKey::at(const std::vector<PoseKey>& keys, int frame, const Pose& placed) {
    if (keys.empty())
        return placed;
    if (frame <= keys.front().frame)
        return keys.front().pose;
    if (frame >= keys.back().frame)
        return keys.back().pose;
    // The guards above leave a frame strictly inside the range, so both neighbours exist. A frame
    // on a key takes that key as `from`, giving t = 0.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const PoseKey& key) { return f < key.frame; });
    const PoseKey& from = *(next - 1);
    const PoseKey& to = *next;
    // Keys at 10 and 20 with frame 12 give t = 0.2.
    const double t = double(frame - from.frame) / double(to.frame - from.frame);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    Pose p;
    p.x = mix(from.pose.x, to.pose.x);
    p.y = mix(from.pose.y, to.pose.y);
    p.scaleX = mix(from.pose.scaleX, to.pose.scaleX);
    p.scaleY = mix(from.pose.scaleY, to.pose.scaleY);
    p.rotation = mix(from.pose.rotation, to.pose.rotation);
    p.alpha = mix(from.pose.alpha, to.pose.alpha);
    p.visible = from.pose.visible;
    return p;
}

} // namespace rt
