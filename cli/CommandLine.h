#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// A command's words after its name: "--name value" options, "--flag" switches and
// plain words, in the order given. A repeatable option may be given any number of
// times; any other option at most once.
class CommandLine final {
public:
    // `switches` names the options that take no value (such as "json", "help").
    CommandLine(const std::vector<std::string>& words, const std::vector<std::string>& switches,
                const std::vector<std::string>& repeatable = {});

    bool has(const std::string& name) const;
    std::optional<std::string> option(const std::string& name) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> values(const std::string& name) const;
    const std::vector<std::string>& words() const { return plain; }
    // The first fault found: an option without its value, or an option named twice.
    const std::optional<std::string>& error() const { return fault; }
    // Names of every option given, for commands to reject the ones they do not know.
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::string> options;
    std::map<std::string, std::vector<std::string>> repeated;
    std::vector<std::string> plain;
    std::optional<std::string> fault;
};
