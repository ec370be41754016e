/*
 * Stores the looks and announces changes to them. Named access goes through part and setPart,
 * which compare the text of the key, and every write of a part ends in changed(), so listeners can
 * redraw from the record alone.
 */
#include "game/customParts/CustomData.h"

namespace game {

CustomData::CustomData(std::string name, std::uint32_t head, std::uint32_t eye, std::uint32_t body,
                       std::uint32_t etc, std::uint32_t good)
    : name(std::move(name)) {
    // These setters dispatch too, but nothing can have subscribed to an object still being built.
    setHead(head);
    setEye(eye);
    setBody(body);
    setEtc(etc);
    setGood(good);
}

void CustomData::setHead(std::uint32_t v) {
    head_ = v;
    changed();
}

void CustomData::setEye(std::uint32_t v) {
    eye_ = v;
    changed();
}

void CustomData::setBody(std::uint32_t v) {
    body_ = v;
    changed();
}

void CustomData::setEtc(std::uint32_t v) {
    etc_ = v;
    changed();
}

void CustomData::setGood(std::uint32_t v) {
    good_ = v;
    changed();
}

std::uint32_t CustomData::part(std::string_view property) const {
    if (property == HEAD)
        return head_;
    if (property == EYE)
        return eye_;
    if (property == BODY)
        return body_;
    if (property == ETC)
        return etc_;
    if (property == GOOD)
        return good_;
    // GOVE ends up here as well, since no branch above tests for it.
    return 0;
}

bool CustomData::setPart(std::string_view property, std::uint32_t v) {
    if (property == HEAD)
        setHead(v);
    else if (property == EYE)
        setEye(v);
    else if (property == BODY)
        setBody(v);
    else if (property == ETC)
        setEtc(v);
    else if (property == GOOD)
        setGood(v);
    else
        return false;
    return true;
}

void CustomData::reset() {
    // Writes the fields directly: going through the setters would send five events and let
    // listeners draw half-reset looks.
    head_ = eye_ = body_ = etc_ = good_ = 0;
    changed();
}

void CustomData::changed() {
    dispatchEvent(rt::Event(rt::Event::CHANGE));
}

} // namespace game
