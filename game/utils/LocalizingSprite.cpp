/*
 * Swaps the built-in pictures of certain symbols for art in the selected language. A language
 * change looks for a bundle file named after the code, starts at most one load per language until
 * reset, and announces COMPLETE when the bundle has landed. Each sprite listens for that and for
 * the language change itself, then fetches its own picture from the bundle. init must run before
 * Localizing selects its first language, since it only hooks later changes. Sprites made after the
 * load find the bundle through the shared maps.
 */
#include "game/utils/LocalizingSprite.h"

#include "game/framework/Framework.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/Localizing.h"
#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "runtime/LoadedLibrary.h"
#include "runtime/Log.h"
#include "runtime/SymbolLibrary.h"

#include <algorithm>
#include <map>

namespace game {

namespace {

struct Bundles {
    std::filesystem::path folder;
    rt::ListenerId selectionListener = 0;
    /// One loader per language per run; null where the language has no bundle file.
    std::map<std::string, std::shared_ptr<rt::LoadedLibrary>, std::less<>> loaders;
    // True only after a bundle has loaded; an absent code counts as false, which covers a load
    // still under way.
    std::map<std::string, bool, std::less<>> available;
    std::shared_ptr<rt::EventDispatcher> dispatcher = std::make_shared<rt::EventDispatcher>();
};

Bundles& bundles() {
    return Framework::current().slot<Bundles>();
}

void announceReady() {
    const std::shared_ptr<rt::EventDispatcher> dispatcher = bundles().dispatcher;
    rt::Event event(rt::Event::COMPLETE);
    dispatcher->dispatchEvent(event);
}

// The code becomes part of a file name: only the shape of a language code may get that far.
bool isLanguageCode(const std::string& code) {
    // Lower-case letters, digits and hyphens, 1 to 16 of them: "zh-cn" passes, a code with a dot,
    // slash or capital does not.
    return !code.empty() && code.size() <= 16 && std::ranges::all_of(code, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

void onLanguageSelected() {
    Bundles& b = bundles();
    const std::string code = Localizing::getMode();
    const auto known = b.loaders.find(code);
    if (known != b.loaders.end()) {
        // A bundle still loading announces itself when it arrives; a failed one is not retried.
        if (known->second != nullptr && known->second->loaded())
            announceReady();
        return;
    }
    const auto library = LinkageManager::library();
    // Nothing is recorded here, so the next selection of this language tries again.
    if (library == nullptr)
        return;
    const std::filesystem::path file = b.folder / (code + ".json");
    // With an error_code the file check gives false for a missing or unreachable path instead of
    // throwing.
    std::error_code error;
    if (!isLanguageCode(code) || !std::filesystem::is_regular_file(file, error)) {
        // The lookup above finds this null entry next time, so the disk is not searched twice.
        b.loaders.emplace(code, nullptr);
        b.available[code] = false;
        return;
    }
    const std::shared_ptr<rt::LoadedLibrary> loader = library->loadSeparate(file);
    b.loaders.emplace(code, loader);
    // The mark goes to the bundle's own language, whatever is selected by the time it lands.
    loader->addEventListener(rt::Event::COMPLETE, [code](rt::Event&) {
        bundles().available[code] = true;
        announceReady();
    });
    loader->addEventListener(rt::Event::IO_ERROR, [code](rt::Event&) {
        rt::Log::warning("LocalizingSprite: the art bundle of \"" + code + "\" could not be read");
        bundles().available[code] = false;
    });
}

} // namespace

const std::vector<std::string>& LocalizingSprite::classNames() {
    static const std::vector<std::string> names{
        "Localizing_slotKeyShop_escape_1", "Localizing_title_start", "Localizing_title_continue",
        "Localizing_title_reset",          "Localizing_title_more",  "Localizing_title_tagline"};
    return names;
}

void LocalizingSprite::registerClasses(rt::SymbolLibrary& library) {
    // The factory keeps its own copy of the name, which becomes the sprite's className_ and later
    // part of the art's symbol name.
    for (const std::string& name : classNames())
        library.registerClass(name, [name] { return std::make_shared<LocalizingSprite>(name); });
}

void LocalizingSprite::init(std::filesystem::path bundleFolder) {
    Bundles& b = bundles();
    if (b.selectionListener != 0)
        return;
    b.folder = std::move(bundleFolder);
    b.selectionListener = Localizing::dispatcher()->addEventListener(
        rt::Event::CHANGE, [](rt::Event&) { onLanguageSelected(); });
}

const std::shared_ptr<rt::EventDispatcher>& LocalizingSprite::dispatcher() {
    return bundles().dispatcher;
}

bool LocalizingSprite::isAvailable(const std::string& code) {
    const auto found = bundles().available.find(code);
    return found != bundles().available.end() && found->second;
}

void LocalizingSprite::reset() {
    Bundles& b = bundles();
    // Localizing::reset keeps its dispatcher, so this removal works whichever of the two resets
    // runs first.
    if (b.selectionListener != 0)
        Localizing::dispatcher()->removeEventListener(b.selectionListener);
    b.selectionListener = 0;
    b.folder.clear();
    b.loaders.clear();
    b.available.clear();
}

LocalizingSprite::LocalizingSprite(std::string className) : className_(std::move(className)) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void LocalizingSprite::symbolReady() {
    // The art is a still picture: nothing on the timeline may bring the built-in art back.
    stop();
    const auto self = std::static_pointer_cast<LocalizingSprite>(shared_from_this());
    dispatcher()->listen(rt::Event::COMPLETE, self, &LocalizingSprite::onAnnouncement);
    Localizing::dispatcher()->listen(rt::Event::CHANGE, self, &LocalizingSprite::onAnnouncement);
    listen(rt::Event::REMOVED_FROM_STAGE, self, &LocalizingSprite::onRemovedFromStage);
    // Runs at once because the bundle may have loaded before this sprite existed; the listeners
    // cover one that lands later and a later language change.
    update();
}

void LocalizingSprite::update() {
    const std::string& code = Localizing::getMode();
    // Each early return leaves the children alone, so the picture shown so far stays until its
    // replacement is at hand.
    if (retired_ || !isAvailable(code))
        return;
    const auto loader = bundles().loaders.find(code);
    if (loader == bundles().loaders.end() || loader->second == nullptr)
        return;
    // For "ja" and "Localizing_title_start" the symbol is "ja_Localizing_title_start".
    std::shared_ptr<rt::DisplayObject> art =
        LinkageManager::getLoaderClass(loader->second, code + "_" + className_);
    if (art == nullptr)
        return;
    removeChildren();
    addChild(art);
    spr_ = std::move(art);
}

void LocalizingSprite::onAnnouncement(rt::Event&) {
    update();
}

void LocalizingSprite::onRemovedFromStage(rt::Event&) {
    // Removal is final: nothing clears this flag, so a sprite put back on a stage stays empty.
    retired_ = true;
    dispatcher()->unlisten(rt::Event::COMPLETE, this, &LocalizingSprite::onAnnouncement);
    Localizing::dispatcher()->unlisten(rt::Event::CHANGE, this, &LocalizingSprite::onAnnouncement);
    unlisten(rt::Event::REMOVED_FROM_STAGE, this, &LocalizingSprite::onRemovedFromStage);
    removeChildren();
    spr_.reset();
}

} // namespace game
