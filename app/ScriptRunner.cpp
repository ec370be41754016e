/*
 * Plays an automation script against the game, one command at a time. run() reads a command,
 * execute() looks its name up in a table, and the handler checks its arguments, then acts through
 * the host's input, stage or game objects. The handlers for wait, until-frame, until-scene and
 * drag advance the frame loop; the others act without asking for a frame. Handlers report trouble
 * by throwing, and run() turns the first exception into one error line and a non-zero status.
 */
#include "ScriptRunner.h"

#include "EchoText.h"
#include "ScriptReader.h"
#include "game/GoldManager.h"
#include "game/debug/StateReport.h"
#include "game/framework/Framework.h"
#include "game/framework/GameHost.h"
#include "game/framework/GameLogic.h"
#include "game/framework/GameScene.h"
#include "game/framework/MainStage.h"
#include "game/framework/PlayState.h"
#include "game/gpu/StageData.h"
#include "game/upgrade/UpgradeManager.h"
#include "runtime/Clock.h"
#include "runtime/DisplayPath.h"
#include "runtime/FrameLoop.h"
#include "runtime/InputRouter.h"
#include "runtime/Keyboard.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/render/Screenshot.h"

#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

namespace {

constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{30'000};
constexpr double MAX_SCREEN_SIDE = 16384;
// A whole error line, with the script text it quotes.
constexpr std::size_t MAX_ERROR_LINE = 200;

// The first match wins, so a clip that also holds children is called a clip and not a sprite;
// whatever matches none of the types is a shape.
const char* kindOf(const rt::DisplayObject& o) {
    if (dynamic_cast<const rt::MovieClip*>(&o))
        return "clip";
    if (dynamic_cast<const rt::TextField*>(&o))
        return "text";
    if (dynamic_cast<const rt::DisplayObjectContainer*>(&o))
        return "sprite";
    return "shape";
}

// Calls itself for each child one level deeper, so parents come before their children. A level
// indents by two spaces: four at depth 2.
void printTree(std::ostream& out, const rt::DisplayObject& o, int depth) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << (o.name().empty() ? "-" : o.name()) << ' '
        << kindOf(o) << " x=" << o.x() << " y=" << o.y() << (o.visible() ? "" : " hidden");
    if (auto* text = dynamic_cast<const rt::TextField*>(&o))
        out << " text=\"" << text->text() << '"';
    if (auto* clip = dynamic_cast<const rt::MovieClip*>(&o))
        out << " frame=" << clip->currentFrame() << '/' << clip->totalFrames();
    out << '\n';
    if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
        for (const auto& child : container->children())
            printTree(out, *child, depth + 1);
    }
}

// A name not listed here is read as a numeric code, so "13" gives 13 and "tab" fails. The upper
// bound keeps the cast within 32 bits.
std::uint32_t keyCode(const std::string& name) {
    if (name == "back")
        return rt::Keyboard::BACK;
    if (name == "backspace")
        return rt::Keyboard::BACKSPACE;
    if (name == "escape")
        return rt::Keyboard::ESCAPE;
    if (name == "enter")
        return rt::Keyboard::ENTER;
    return static_cast<std::uint32_t>(
        ScriptReader::number(name, "a key code", 0, std::numeric_limits<std::uint32_t>::max()));
}

// `n` counts the arguments after the command name, which is a[0]: drag takes 5, so its list must
// hold 6.
void need(const std::vector<std::string>& a, std::size_t n, const char* usage) {
    if (a.size() != n + 1)
        throw std::invalid_argument(std::string("usage: ") + usage);
}

/// A point of the design stage in stage pixels: the main stage is stretched per axis.
rt::Point design(double x, double y) {
    return rt::Point{x * game::StageData::current().scaleX, y * game::StageData::current().scaleY};
}

// Callers can use the result without a null check, since a path that finds nothing throws.
std::shared_ptr<rt::DisplayObject> find(game::GameHost& host, const std::string& path) {
    auto object = rt::findByPath(*host.mainStage(), path);
    if (!object)
        throw std::invalid_argument("nothing is at " + EchoText::quoted(path));
    return object;
}

// Bounds of x 100 and width 40 give x 120. The result goes to the pointer as it is, without
// design().
rt::Point centreOf(game::GameHost& host, const std::string& path) {
    const auto bounds = find(host, path)->getBounds(nullptr);
    return rt::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

auto runningLogic() {
    auto logic = game::Framework::current().logic;
    if (!logic)
        throw std::invalid_argument("the play logic is not running yet");
    return logic;
}

} // namespace

// Built once, on the first call. A new command needs an entry here as well as its member function;
// the string_view keys stay valid because they point at literals.
const std::map<std::string_view, ScriptRunner::Handler>& ScriptRunner::commands() {
    static const std::map<std::string_view, Handler> table = {
        {"wait", &ScriptRunner::wait},
        {"until-frame", &ScriptRunner::untilFrame},
        {"until-scene", &ScriptRunner::untilScene},
        {"tap", &ScriptRunner::tap},
        {"tap-at", &ScriptRunner::tapAt},
        {"press", &ScriptRunner::press},
        {"release", &ScriptRunner::release},
        {"drag", &ScriptRunner::drag},
        {"key", &ScriptRunner::key},
        {"type", &ScriptRunner::type},
        {"activate", &ScriptRunner::activate},
        {"deactivate", &ScriptRunner::deactivate},
        {"resize", &ScriptRunner::resize},
        {"state", &ScriptRunner::state},
        {"tree", &ScriptRunner::tree},
        {"get", &ScriptRunner::get},
        {"give", &ScriptRunner::give},
        {"buy", &ScriptRunner::buy},
        {"screenshot", &ScriptRunner::screenshot},
        {"play", &ScriptRunner::play},
        {"hit-ball", &ScriptRunner::hitBall},
        {"quit", &ScriptRunner::quit},
    };
    return table;
}

// Takes the frame loop from the current Runtime, so one has to exist before the runner is built
// and outlive it.
ScriptRunner::ScriptRunner(game::GameHost& host, std::ostream& out, std::ostream& err)
    : host_(host), loop_(rt::Runtime::current().frameLoop()), out_(out), err_(err) {}

// Tests the condition before moving, so one that already holds costs no frame. The limit must be
// exceeded, not just reached: with a timeout of 0 and a clock that moves only with frames, one
// frame still runs before the wait fails.
void ScriptRunner::advanceUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                                const std::string& what) {
    const auto start = rt::Runtime::current().clock().runTime();
    while (!done()) {
        if (rt::Runtime::current().clock().runTime() - start > timeout)
            throw std::runtime_error("timed out waiting for " + what);
        loop_.advanceFrames(1);
    }
}

void ScriptRunner::wait(const Args& a) {
    need(a, 1, "wait MS");
    loop_.advance(ScriptReader::duration(a[1]));
}

void ScriptRunner::untilFrame(const Args& a) {
    if (a.size() < 2 || a.size() > 3)
        throw std::invalid_argument("usage: until-frame N [TIMEOUT_MS]");
    const int frame =
        static_cast<int>(ScriptReader::number(a[1], "a frame", 0, std::numeric_limits<int>::max()));
    auto main = host_.mainStage();
    // The test is for this exact frame: a playhead that is past it or jumps over it keeps the wait
    // going.
    advanceUntil([main, frame] { return main->currentFrame() == frame; },
                 a.size() == 3 ? ScriptReader::duration(a[2]) : DEFAULT_TIMEOUT,
                 "frame " + std::to_string(frame));
}

void ScriptRunner::untilScene(const Args& a) {
    if (a.size() < 2 || a.size() > 3)
        throw std::invalid_argument("usage: until-scene NAME [TIMEOUT_MS]");
    const std::string& name = a[1];
    advanceUntil(
        [&name] {
            // The scene is looked up anew on each pass, since it may be unset or replaced while
            // frames run.
            return game::Framework::current().scene && game::Framework::current().scene->scene == name;
        },
        a.size() == 3 ? ScriptReader::duration(a[2]) : DEFAULT_TIMEOUT, "scene " + name);
}

void ScriptRunner::tap(const Args& a) {
    need(a, 1, "tap PATH");
    const auto p = centreOf(host_, a[1]);
    host_.input().pointerDown(p.x, p.y);
    host_.input().pointerUp(p.x, p.y);
}

void ScriptRunner::tapAt(const Args& a) {
    need(a, 2, "tap-at X Y");
    const auto p = design(ScriptReader::coordinate(a[1], "x"), ScriptReader::coordinate(a[2], "y"));
    host_.input().pointerDown(p.x, p.y);
    host_.input().pointerUp(p.x, p.y);
}

void ScriptRunner::press(const Args& a) {
    need(a, 1, "press PATH");
    const auto p = centreOf(host_, a[1]);
    host_.input().pointerDown(p.x, p.y);
    // Set last, so a path that finds nothing leaves no press to release. tap and drag send their
    // own pointer events and don't touch this flag.
    pressed_ = true;
}

void ScriptRunner::release(const Args& a) {
    need(a, 0, "release");
    if (!pressed_)
        throw std::invalid_argument("release without a press");
    // Lets go wherever the pointer is by now, which needn't be the centre that press used.
    const auto p = host_.stage()->pointerPosition();
    host_.input().pointerUp(p.x, p.y);
    pressed_ = false;
}

void ScriptRunner::drag(const Args& a) {
    need(a, 5, "drag X1 Y1 X2 Y2 MS");
    const auto from = design(ScriptReader::coordinate(a[1], "x1"), ScriptReader::coordinate(a[2], "y1"));
    const auto to = design(ScriptReader::coordinate(a[3], "x2"), ScriptReader::coordinate(a[4], "y2"));
    const auto span = ScriptReader::duration(a[5]);
    const auto frameTime = std::chrono::milliseconds(static_cast<std::int64_t>(1000 / loop_.frameRate()));
    // At 30 frames a second the frame time is 33 ms, so 500 ms gives 500 / 33 = 15 steps. The
    // inner max prevents a division by zero when the frame time rounds down to 0; the outer one
    // keeps at least one move for a short span.
    const auto steps = std::max<std::int64_t>(1, span / std::max(frameTime, std::chrono::milliseconds(1)));
    auto& input = host_.input();
    input.pointerDown(from.x, from.y);
    for (std::int64_t i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        // The frame runs before its move, so the press gets a frame at the start point. The last
        // step has t = 1 and lands on the end point.
        loop_.advanceFrames(1);
        input.pointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    input.pointerUp(to.x, to.y);
}

void ScriptRunner::key(const Args& a) {
    need(a, 1, "key back|backspace|escape|enter|CODE");
    const auto code = keyCode(a[1]);
    // Down and up go out together, with no frame advanced between them.
    host_.stage()->keyDown(code);
    host_.stage()->keyUp(code);
}

void ScriptRunner::type(const Args& a) {
    need(a, 1, "type TEXT");
    host_.stage()->textInput(a[1]);
}

void ScriptRunner::activate(const Args& a) {
    need(a, 0, "activate");
    host_.stage()->activate();
}

void ScriptRunner::deactivate(const Args& a) {
    need(a, 0, "deactivate");
    host_.stage()->deactivate();
}

void ScriptRunner::resize(const Args& a) {
    need(a, 2, "resize W H");
    const double w = ScriptReader::number(a[1], "a width", 1, MAX_SCREEN_SIDE);
    const double h = ScriptReader::number(a[2], "a height", 1, MAX_SCREEN_SIDE);
    host_.stage()->resize(static_cast<int>(w), static_cast<int>(h));
}

void ScriptRunner::state(const Args& a) {
    need(a, 0, "state");
    out_ << game::StateReport::snapshot().dump() << std::endl;
}

void ScriptRunner::tree(const Args& a) {
    if (a.size() > 2)
        throw std::invalid_argument("usage: tree [PATH]");
    if (a.size() == 2)
        printTree(out_, *find(host_, a[1]), 0);
    else
        printTree(out_, *host_.mainStage(), 0);
}

// The names spelled out here are settled before getProperty() is asked. text and the two frame
// properties throw on an object of another type.
void ScriptRunner::get(const Args& a) {
    need(a, 2, "get PATH PROPERTY");
    auto object = find(host_, a[1]);
    const std::string& property = a[2];
    if (property == "visible") {
        out_ << (object->visible() ? "true" : "false") << std::endl;
    } else if (property == "text") {
        auto* text = dynamic_cast<rt::TextField*>(object.get());
        if (!text)
            throw std::invalid_argument(EchoText::quoted(a[1]) + " is not a text field");
        out_ << text->text() << std::endl;
    } else if (property == "currentFrame" || property == "currentLabel") {
        auto* clip = dynamic_cast<rt::MovieClip*>(object.get());
        if (!clip)
            throw std::invalid_argument(EchoText::quoted(a[1]) + " is not a clip");
        if (property == "currentFrame")
            out_ << clip->currentFrame() << std::endl;
        else
            out_ << clip->currentLabel() << std::endl;
    } else if (auto v = object->getProperty(property)) {
        out_ << *v << std::endl;
    } else {
        throw std::invalid_argument("unknown property " + EchoText::quoted(property));
    }
}

void ScriptRunner::give(const Args& a) {
    need(a, 2, "give gold|key|gem N");
    if (a[1] != "gold" && a[1] != "key" && a[1] != "gem")
        throw std::invalid_argument("give takes gold, key or gem");
    // Keys and gems are whole counts of 64 bits; 9e18 is the largest round bound inside them.
    const double limit = a[1] == "gold" ? std::numeric_limits<double>::max() : 9e18;
    // The range is symmetric, so a negative amount passes too. The casts below cut toward zero:
    // 2.9 keys give 2 and -2.9 give -2.
    const double n = ScriptReader::number(a[2], "an amount", -limit, limit);
    auto gm = game::GoldManager::getInstance();
    if (a[1] == "gold")
        gm->addGold(n);
    else if (a[1] == "key")
        gm->addKey(static_cast<std::int64_t>(n));
    else
        gm->addGem(static_cast<std::int64_t>(n));
}

void ScriptRunner::buy(const Args& a) {
    need(a, 1, "buy TYPE");
    std::optional<std::uint32_t> type;
    for (auto t : game::UpgradeManager::AR_TYPE) {
        if (game::UpgradeManager::typeToString(t) == a[1])
            type = t;
    }
    if (!type)
        throw std::invalid_argument("unknown upgrade type " + EchoText::quoted(a[1]));
    // A refused purchase is a result, not an error: the script goes on.
    out_ << (game::UpgradeManager::upgrade(*type) ? "bought" : "refused") << std::endl;
}

void ScriptRunner::screenshot(const Args& a) {
    need(a, 1, "screenshot FILE.png");
    if (!rt::render::Screenshot::save(host_.renderer(), *host_.stage(), a[1]))
        throw std::runtime_error("cannot write the screenshot " + EchoText::quoted(a[1]));
}

void ScriptRunner::play(const Args& a) {
    need(a, 1, "play food|washing|minigame|custom|grow|hit|cycle");
    // Asked first, so without play logic even an unknown state name gets the not-running message.
    auto logic = runningLogic();
    // Checked before the result of playStateFromString() is dereferenced, so it gets only names
    // listed here.
    static const std::set<std::string> states = {"food", "washing", "minigame", "custom", "grow", "hit"};
    if (a[1] == "cycle")
        logic->startCycle();
    else if (states.contains(a[1]))
        logic->switchState(*game::playStateFromString(a[1]));
    else
        throw std::invalid_argument("unknown play state " + EchoText::quoted(a[1]));
}

void ScriptRunner::hitBall(const Args& a) {
    need(a, 2, "hit-ball X Y");
    // Passed on unscaled, unlike tap-at, which goes through design(). Both numbers are checked
    // before the logic is looked up.
    const double x = ScriptReader::coordinate(a[1], "x"), y = ScriptReader::coordinate(a[2], "y");
    runningLogic()->hitBall(x, y);
}

void ScriptRunner::quit(const Args& a) {
    need(a, 0, "quit");
    // Only marks the end: run() tests the flag before reading another line, so the rest of the
    // script stays unread and the status is 0.
    quit_ = true;
}

// args[0] needs a non-empty list, which next() guarantees whenever it returns true.
void ScriptRunner::execute(const Args& args) {
    const auto it = commands().find(args[0]);
    if (it == commands().end())
        throw std::invalid_argument("unknown command " + EchoText::quoted(args[0]));
    (this->*it->second)(args);
}

int ScriptRunner::run(std::istream& in) {
    ScriptReader reader(in);
    try {
        Args args;
        while (!quit_ && reader.next(args))
            execute(args);
    } catch (const std::exception& e) {
        // Reading and running both end up here, so an unclosed quote is reported like a failed
        // command, with the number of the line last read.
        err_ << "line " << reader.line() << ": " << EchoText::cut(e.what(), MAX_ERROR_LINE) << std::endl;
        return 2;
    }
    return 0;
}
