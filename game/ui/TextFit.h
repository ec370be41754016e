#pragma once

namespace rt {
class TextField;
}

namespace game {

/// Single-line texts whose length depends on the language: the font steps down until the text
/// fits its box, so no language runs under the controls beside it.
class TextFit final {
public:
    TextFit() = delete;

    static constexpr double MIN_SIZE = 10;

    /// Call after setting the text; the field's own size is the largest used.
    static void shrinkToWidth(rt::TextField& field);
};

} // namespace game
