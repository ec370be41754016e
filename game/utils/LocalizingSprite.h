#pragma once

#include "game/utils/GameAssets.h"
#include "runtime/MovieClip.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Event;
class EventDispatcher;
class SymbolLibrary;
} // namespace rt

namespace game {

/// Art that holds words (a title drawn as a picture, a labelled badge) and follows the selected
/// language. It shows its built-in art until the art bundle of the selected language has
/// arrived, and that language's version from then on.
///
/// Art bundle of language X: the library file `<bundle folder>/X.json` (the shipped "lang/"
/// folder), loaded separately through the application library (`LinkageManager`) into a class
/// space of its own. For an asset class C it may hold the symbol X + "_" + C (the
/// Japanese version of "Localizing_slotKeyShop_escape_1" is "ja_Localizing_slotKeyShop_escape_1").
/// A language without a bundle, or a bundle without some asset, keeps the built-in art.
///
/// Each asset class is a clip symbol of the application library whose "class" is its own
/// linkage name; `registerClasses` binds every one of them to this class. Instances listen to
/// the language and bundle announcements from the moment the library has made them until they
/// leave the stage, after which they show nothing and are not meant to be shown again.
///
/// Static state (the bundles by language) lives for the run. Instances are owned by whoever
/// shows them; the listeners they add hold them weakly.
class LocalizingSprite final : public rt::MovieClip {
public:
    /// Every asset class of the library that follows the language.
    static const std::vector<std::string>& classNames();
    /// Forgets the per-language art (the folder, the loaders and the selection listener), as
    /// before `init`.
    static void reset();

    /// Binds each of `classNames()` in `library` to this class.
    static void registerClasses(rt::SymbolLibrary& library);

    /// Starts following the language: from now on every language selection loads the bundle of
    /// the selected language from `bundleFolder` (once per language per run). Called at start-up
    /// right after `Localizing::init`, so the first selection is heard. Later calls are ignored.
    static void init(std::filesystem::path bundleFolder = GameAssets::file("lang"));

    /// Announces COMPLETE whenever a bundle is ready: when it arrives, and again at once when
    /// its language is selected later.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();

    /// True once the bundle of `code` has arrived; false while loading, after a failed load
    /// and for languages without a bundle.
    static bool isAvailable(const std::string& code);

    /// An instance of the asset class `className`, empty until the library fills it.
    explicit LocalizingSprite(std::string className);

    const std::string& className() const { return className_; }
    /// The replacement art shown, or null while the built-in art shows.
    const std::shared_ptr<rt::DisplayObject>& spr() const { return spr_; }

protected:
    void symbolReady() override;

private:
    void update();
    void onAnnouncement(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);

    std::string className_;
    std::shared_ptr<rt::DisplayObject> spr_;
    bool retired_ = false;
};

} // namespace game
