#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"

#include <string>
#include <vector>

namespace game {

/// The update window the version switch shows ("Res_pop_update", buttons `btn_update` and
/// `btn_close`). It is no popup of the popup stack: it sits on the platform stage above
/// everything, takes no click lock and does not answer the back key.
///
/// `btn_update` opens the update link in the browser (http and https only) and leaves the
/// window in place; `btn_close`, shown only when the update is optional, takes the window off
/// the stage. When it leaves the stage it drops its button listeners.
class PopUpdate final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_pop_update";

    /// The link the update button opens, and whether the player may close the window.
    void setup(std::string link, bool closable);

    const std::string& link() const { return link_; }
    bool isClosable() const { return closable_; }

protected:
    void symbolReady() override;

private:
    void onUpdate(rt::Event& e);
    void onClose(rt::Event& e);
    void onRemovedFromStage(rt::Event& e);
    void unhook();

    std::string link_;
    bool closable_ = false;
    std::vector<rt::ListenerHandle> hooks_;
};

} // namespace game
