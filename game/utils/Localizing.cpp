/*
 * Reads the language file into sections of keys and texts, then answers lookups from the one
 * selected section. init stores the device's code and schedules arrive, which parses the file,
 * selects through setMode and announces COMPLETE. The first selection also announces CHANGE, and
 * that comes before COMPLETE, so listeners of either can fetch texts. If the file gives no
 * sections, setMode returns early and lookups stay empty. The state is one slot of the run, and
 * reset must cancel a scheduled read as well as clear it.
 */
#include "game/utils/Localizing.h"

#include "game/framework/Framework.h"
#include "game/utils/StringUtil.h"
#include "runtime/Device.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Scheduler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <pugixml.hpp>
#include <unordered_map>
#include <vector>

namespace game {

namespace {

struct Section {
    std::string code;
    std::unordered_map<std::string, std::string> texts;
};

struct State {
    std::string mode;
    bool started = false;
    std::vector<Section> sections;
    // Points into sections, so that vector must not be changed while something is selected; reset
    // clears both together.
    const Section* selected = nullptr;
    std::weak_ptr<rt::Scheduler> scheduler;
    // 0 means that no read is waiting.
    rt::TimerHandle pendingRead = 0;
    std::shared_ptr<rt::EventDispatcher> dispatcher = std::make_shared<rt::EventDispatcher>();
};

State& state() {
    return Framework::current().slot<State>();
}

std::string deviceCode() {
    std::string code = rt::Runtime::current().device().language();
    // A device reporting "ZH-TW" becomes "zh-tw" here and "zh-cn" below.
    std::ranges::transform(code, code.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Traditional-Chinese devices get the simplified texts: the game ships one Chinese section.
    if (code == "zh-tw")
        code = Localizing::CN;
    return code;
}

// The file writes a line break as backslash-n; turning it into the real one once, here, means
// `get` never has to look at its output again.
std::string withLineBreaks(std::string_view msg) {
    std::string out;
    out.reserve(msg.size());
    for (std::size_t i = 0; i < msg.size(); ++i) {
        // A backslash at the very end, or before any character other than n, is copied as it is.
        if (msg[i] == '\\' && i + 1 < msg.size() && msg[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += msg[i];
        }
    }
    return out;
}

// Returns the sections of a readable file with an "en" section, else nothing (and says why).
std::vector<Section> readFile(const std::filesystem::path& file) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
    if (!parsed) {
        rt::Log::error("Localizing: cannot read the language file " + file.string() + ": " +
                       parsed.description() + "; every text stays empty");
        return {};
    }
    std::vector<Section> sections;
    for (const pugi::xml_node local : doc.child("data").children("local")) {
        const std::string code = local.attribute("mode").as_string();
        if (std::ranges::any_of(sections, [&](const Section& s) { return s.code == code; })) {
            rt::Log::warning("Localizing: section \"" + code + "\" stands twice; the first one is used");
            continue;
        }
        Section section{code, {}};
        for (const pugi::xml_node script : local.children("script")) {
            const std::string key = script.attribute("index").as_string();
            if (!section.texts.try_emplace(key, withLineBreaks(script.attribute("msg").as_string())).second)
                rt::Log::warning("Localizing: key \"" + key + "\" stands twice in \"" + code +
                                 "\"; the first text is used");
        }
        sections.push_back(std::move(section));
    }
    // setMode relies on this: its fallback to "en" is used without a further check.
    if (std::ranges::none_of(sections, [](const Section& s) { return s.code == Localizing::EN; })) {
        rt::Log::error("Localizing: the language file " + file.string() +
                       " has no \"en\" section; every text stays empty");
        return {};
    }
    return sections;
}

void announce(const char* type) {
    // Held locally: a listener may call reset() and the dispatcher must outlive its dispatch.
    const std::shared_ptr<rt::EventDispatcher> dispatcher = state().dispatcher;
    rt::Event event(type);
    dispatcher->dispatchEvent(event);
}

void arrive(const std::filesystem::path& file) {
    State& s = state();
    // This timer has fired, so reset has nothing to cancel any more.
    s.pendingRead = 0;
    s.sections = readFile(file);
    Localizing::setMode(s.mode);
    announce(rt::Event::COMPLETE);
}

// "[[" digits "]]" at `pos`, with the digits written as `i` is ("[[0]]", never "[[00]]").
std::optional<std::pair<std::size_t, std::size_t>> placeholderAt(std::string_view text, std::size_t pos) {
    if (text.substr(pos, 2) != "[[")
        return std::nullopt;
    const std::size_t first = pos + 2;
    std::size_t last = first;
    // At most nine digits are taken, so the index fits even a 32-bit size_t; a tenth digit stands
    // where "]]" must be and the match fails.
    while (last < text.size() && last - first < 9 && std::isdigit(static_cast<unsigned char>(text[last])))
        ++last;
    if (last == first || text.substr(last, 2) != "]]" || (text[first] == '0' && last - first > 1))
        return std::nullopt;
    std::size_t index = 0;
    std::from_chars(text.data() + first, text.data() + last, index);
    // For "[[12]]" at pos 0, first is 2 and last is 4, giving index 12 and length 4 + 2 - 0 = 6.
    return std::pair{index, last + 2 - pos};
}

} // namespace

Localizing::Arg::Arg(double number) : text_(StringUtil::numberText(number)) {}

void Localizing::init(const std::filesystem::path& file) {
    State& s = state();
    if (s.started) {
        rt::Log::warning("Localizing: init called again; the language file is read once per run");
        return;
    }
    s.started = true;
    s.mode = deviceCode();
    rt::Runtime& runtime = rt::Runtime::current();
    // Kept weakly, so reset can cancel the read while the scheduler lives and skips that step
    // afterwards.
    s.scheduler = runtime.schedulerPtr();
    // The file arrives on a later turn, as a packaged file does on the phone, so the caller can
    // hook COMPLETE after calling init.
    s.pendingRead = runtime.scheduler().delay(std::chrono::milliseconds(0), [file] { arrive(file); });
}

void Localizing::setMode(std::string_view code) {
    State& s = state();
    if (s.sections.empty())
        return;
    // At start-up the device's code already equals s.mode with nothing selected, so comparing
    // codes alone would block the first selection.
    if (s.selected != nullptr && code == s.mode)
        return;
    auto found = std::ranges::find(s.sections, code, &Section::code);
    if (found == s.sections.end())
        found = std::ranges::find(s.sections, std::string_view(EN), &Section::code);
    // An unknown code while "en" is selected falls back to the same section, so no CHANGE goes
    // out.
    if (s.selected == &*found)
        return;
    s.selected = &*found;
    // code may be a view of s.mode itself, as it is when arrive calls, so it must not be read
    // after this assignment.
    s.mode = found->code;
    announce(rt::Event::CHANGE);
}

const std::string& Localizing::getMode() {
    return state().mode;
}

std::string Localizing::getWith(std::string_view key, std::span<const Arg> args) {
    const Section* section = state().selected;
    if (section == nullptr)
        return {};
    const auto found = section->texts.find(std::string(key));
    if (found == section->texts.end())
        return {};
    const std::string_view text = found->second;
    if (args.empty())
        return std::string(text);

    std::string out;
    out.reserve(text.size());
    // With arguments 5 and 10, "[[0]]/[[1]] [[0]]" becomes "5/10 [[0]]": the second "[[0]]" finds
    // its argument used and is copied character by character.
    std::vector<bool> filled(args.size(), false);
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (const auto placeholder = placeholderAt(text, pos)) {
            const auto [index, length] = *placeholder;
            if (index < args.size() && !filled[index]) {
                filled[index] = true;
                out += args[index].text();
                pos += length;
                continue;
            }
        }
        // Moving on by one character lets "[[[0]]" still match from its second bracket.
        out += text[pos++];
    }
    return out;
}

std::string Localizing::getSP(std::string_view key, double n) {
    // For key "coin" and n = 2 this tries "coin(P)" first; n = 1 or 0 goes straight to "coin".
    if (n > 1) {
        std::string plural = get(std::string(key) + "(P)");
        if (!plural.empty())
            return plural;
    }
    return get(key);
}

bool Localizing::isLoaded() {
    return state().selected != nullptr;
}

const std::shared_ptr<rt::EventDispatcher>& Localizing::dispatcher() {
    return state().dispatcher;
}

void Localizing::reset() {
    State& s = state();
    // Otherwise arrive would still run on a later turn and fill the state just cleared.
    if (s.pendingRead != 0) {
        if (const auto scheduler = s.scheduler.lock())
            scheduler->cancel(s.pendingRead);
    }
    s.pendingRead = 0;
    s.scheduler.reset();
    s.started = false;
    s.sections.clear();
    s.selected = nullptr;
    s.mode.clear();
}

} // namespace game
