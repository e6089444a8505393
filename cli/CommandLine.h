#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// A command's words after its name: "--name value" (or "--name=value") options, "--flag"
// switches and plain words, in the order given, read against what the command accepts.
// A repeatable option may be given any number of times; any other option at most once.
// Every command takes --help.
class CommandLine final {
public:
    // What one command accepts.
    struct Grammar {
        std::string command;                  // its name, for messages ("compare")
        std::vector<std::string> options;     // take a value, at most once
        std::vector<std::string> repeatable;  // take a value, any number of times
        std::vector<std::string> switches;    // take no value ("json")
        std::size_t words = 0;                // plain words it takes at most
    };

    CommandLine(const std::vector<std::string>& words, const Grammar& grammar);

    bool has(const std::string& name) const;
    std::optional<std::string> option(const std::string& name) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> values(const std::string& name) const;
    const std::vector<std::string>& words() const { return plain; }
    // The first fault found, as one line naming the command: an option it does not know
    // (with the closest known one when there is one), a value given to a switch, a word
    // too many, an option without its value, or one named twice.
    const std::optional<std::string>& error() const { return fault; }

private:
    void refuse(const std::string& text);
    // What the command takes, for a message: "--digital N, ..., --json, --help".
    std::string accepted() const;
    // The known option closest to a misspelt one, nothing when none is close.
    std::optional<std::string> closest(const std::string& name) const;

    const Grammar grammar;
    std::map<std::string, std::string> options;
    std::map<std::string, std::vector<std::string>> repeated;
    std::vector<std::string> plain;
    std::optional<std::string> fault;
};
