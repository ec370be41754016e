#pragma once

#include "runtime/MovieClip.h"

#include <string>

namespace game {

/// A HUD button that opens one of the maker's pages on an outside service and pays gems once,
/// after the player comes back from the browser. Shown exactly while its mark is not set.
class LinkGemButton : public rt::MovieClip {
public:
    struct Link {
        /// The setting that holds the page's address.
        const char* urlSetting;
        int mark;
        double gems;
        const char* event;
    };

    explicit LinkGemButton(Link link);

    /// What a click does.
    void press();

    /// The address of a page setting; empty when the setting is missing.
    static std::string address(const char* setting);

protected:
    void symbolReady() override;

private:
    Link link_;
};

} // namespace game
