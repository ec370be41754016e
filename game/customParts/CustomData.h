#pragma once

#include "runtime/EventDispatcher.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// The pet's name and looks: the chosen head, eye, body and extra part, and the premium mark.
///
/// One instance is shared through `GameData::custom` for the whole run; the pet, the name
/// display and the part pictures listen to it. A CustomData also describes one can of the can
/// collection. Hold it by std::shared_ptr: listeners capture it weakly.
///
/// Every part setter stores the value and dispatches rt::Event::CHANGE, also when the value is
/// unchanged (listeners redraw on it). Changing `name` announces nothing.
class CustomData final : public rt::EventDispatcher {
public:
    /// Property names, used as keys by the pet and the customisation window.
    static constexpr const char* HEAD = "head";
    static constexpr const char* EYE = "eye";
    static constexpr const char* BODY = "body";
    static constexpr const char* ETC = "etc";
    static constexpr const char* GOOD = "good";
    /// Names no property; kept because part lists are keyed by these names.
    static constexpr const char* GOVE = "gove";

    explicit CustomData(std::string name = "test", std::uint32_t head = 0, std::uint32_t eye = 0,
                        std::uint32_t body = 0, std::uint32_t etc = 0, std::uint32_t good = 0);

    std::string name;

    std::uint32_t head() const { return head_; }
    std::uint32_t eye() const { return eye_; }
    std::uint32_t body() const { return body_; }
    std::uint32_t etc() const { return etc_; }
    std::uint32_t good() const { return good_; }
    void setHead(std::uint32_t v);
    void setEye(std::uint32_t v);
    void setBody(std::uint32_t v);
    void setEtc(std::uint32_t v);
    void setGood(std::uint32_t v);

    /// A part by its property name (HEAD, EYE, BODY, ETC, GOOD); any other name reads 0.
    std::uint32_t part(std::string_view property) const;
    /// Sets a part by its property name through its setter; any other name changes nothing and
    /// announces nothing. Returns whether the name was a part.
    bool setPart(std::string_view property, std::uint32_t v);

    /// All five parts to 0, with a single change event.
    void reset();

private:
    void changed();

    std::uint32_t head_ = 0;
    std::uint32_t eye_ = 0;
    std::uint32_t body_ = 0;
    std::uint32_t etc_ = 0;
    std::uint32_t good_ = 0;
};

} // namespace game
