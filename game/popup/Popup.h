#pragma once

#include "runtime/MovieClip.h"

#include <cstddef>
#include <vector>

namespace game {

/// The base of every modal window. A window is open from its making until its first
/// `remove()`: while open it is on the stack `ar_pop` (oldest first) and holds one count of the
/// GPU layer's click lock, so no touch reaches the play field beneath it. The back key closes
/// the newest window unless that window's `lock_close` is set.
///
/// Windows are library clips bound to their classes; the opener adds them on the main stage's
/// root at once. A window reports outcomes with complete / cancel / close events dispatched on
/// itself before it removes itself; a close by the back key sends none.
class Popup : public rt::MovieClip {
public:
    Popup();
    ~Popup() override;

    /// While true the back key leaves this window open.
    bool lock_close = false;

    static std::size_t getLength();
    /// Closes the newest window unless it is locked (the back-key chain calls it).
    static void close();
    /// The open windows, oldest first.
    static const std::vector<Popup*>& ar_pop();

    /// Takes the window off its parent and off the stack and releases its lock count; a second
    /// call changes nothing.
    virtual void remove();

private:
    /// Leaves the stack and gives back the lock count, once.
    void leaveStack();
};

} // namespace game
