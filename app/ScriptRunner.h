#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace game {
class GameHost;
}

/// Runs automation scripts against the headless game: one command a line, blank lines and
/// lines starting with '#' skipped. See docs/automation.md for the commands.
///
/// A command that fails (unknown name, bad arguments, a path that names nothing, a time-out)
/// prints "line N: message" on the error stream and ends the run with a non-zero status.
class ScriptRunner final {
public:
    ScriptRunner(game::GameHost& host, std::ostream& out, std::ostream& err);

    /// Runs every line of `in`; returns the process exit status (0 when all commands ran).
    int run(std::istream& in);

private:
    using Args = std::vector<std::string>;
    using Command = std::function<void(const Args&)>;

    struct Failure {
        std::string message;
    };

    void define();
    void execute(const std::string& line);
    static Args split(const std::string& line);

    game::GameHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command> commands_;
    bool quit_ = false;
    bool pressed_ = false;
};
