#pragma once

#include "ScriptReader.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class GameHost;
}
namespace rt {
class FrameLoop;
}

/// Runs automation scripts against the headless game, read by ScriptReader. See
/// docs/automation.md for the commands.
///
/// A command that fails (unknown name, bad arguments, a path that names nothing, a time-out)
/// prints "line N: message" on the error stream and ends the run with a non-zero status.
///
/// Each command is one member function; the table in ScriptRunner.cpp maps the names to them.
class ScriptRunner final {
public:
    ScriptRunner(game::GameHost& host, std::ostream& out, std::ostream& err);

    /// Runs every line of `in`; returns the process exit status (0 when all commands ran).
    int run(std::istream& in);

private:
    using Args = ScriptReader::Args;
    using Handler = void (ScriptRunner::*)(const Args&);
    static const std::map<std::string_view, Handler>& commands();

    void execute(const Args& args);
    /// Moves on frame by frame until `done`, failing after `timeout` of run time.
    void advanceUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                      const std::string& what);

    void wait(const Args& a);
    void untilFrame(const Args& a);
    void untilScene(const Args& a);
    void tap(const Args& a);
    void tapAt(const Args& a);
    void press(const Args& a);
    void release(const Args& a);
    void drag(const Args& a);
    void key(const Args& a);
    void type(const Args& a);
    void activate(const Args& a);
    void deactivate(const Args& a);
    void resize(const Args& a);
    void state(const Args& a);
    void tree(const Args& a);
    void get(const Args& a);
    void give(const Args& a);
    void buy(const Args& a);
    void screenshot(const Args& a);
    void play(const Args& a);
    void hitBall(const Args& a);
    void quit(const Args& a);

    game::GameHost& host_;
    rt::FrameLoop& loop_;
    std::ostream& out_;
    std::ostream& err_;
    bool quit_ = false;
    bool pressed_ = false;
};
