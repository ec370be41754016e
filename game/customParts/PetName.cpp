/*
 * Filters typed text by decoding it one UTF-8 sequence at a time and copying the accepted ones
 * unchanged.
 */
#include "game/customParts/PetName.h"

#include <cstdint>

namespace game {

namespace {

/// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
    // Bytes 80 to BF only continue a sequence, and C0 and C1 could only begin overlong forms, so
    // none of them counts as a lead.
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

} // namespace

std::string PetName::clean(std::string_view text) {
    std::string out;
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size() && chars < MAX_CHARS) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = sequenceLength(lead);
        if (n == 0 || i + n > text.size()) {
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for C3 A9, n is 2, C3 & 1F gives 3, and adding
        // the six bits 29 gives E9.
        std::uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        bool valid = true;
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                valid = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates are not text.
        const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF));
        if (!valid || overlong || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Skips one byte, not n, so that good text after a broken lead survives: E2 41 42
            // still yields "AB".
            ++i;
            continue;
        }
        // A dropped control character does not use up any of the MAX_CHARS allowance.
        if (!isControl(cp)) {
            out.append(text.substr(i, n));
            ++chars;
        }
        i += n;
    }
    return out;
}

} // namespace game
