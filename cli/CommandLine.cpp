#include "CommandLine.h"

#include <algorithm>

CommandLine::CommandLine(const std::vector<std::string>& words,
                         const std::vector<std::string>& switches,
                         const std::vector<std::string>& repeatable) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.rfind("--", 0) != 0 || word.size() == 2) {
            plain.push_back(word);
            continue;
        }
        const std::string name = word.substr(2);
        std::string value;
        if (std::find(switches.begin(), switches.end(), name) == switches.end()) {
            if (i + 1 >= words.size()) {
                if (!fault) fault = "--" + name + " needs a value";
                continue;
            }
            value = words[++i];
        }
        if (std::find(repeatable.begin(), repeatable.end(), name) != repeatable.end()) {
            repeated[name].push_back(value);
        } else if (!options.emplace(name, value).second && !fault) {
            fault = "--" + name + " given twice";
        }
    }
}

bool CommandLine::has(const std::string& name) const {
    return options.count(name) > 0 || repeated.count(name) > 0;
}

std::optional<std::string> CommandLine::option(const std::string& name) const {
    auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> CommandLine::values(const std::string& name) const {
    auto found = repeated.find(name);
    return found == repeated.end() ? std::vector<std::string>{} : found->second;
}

std::vector<std::string> CommandLine::names() const {
    std::vector<std::string> all;
    for (const auto& [name, value] : options)
        all.push_back(name);
    for (const auto& [name, values] : repeated)
        all.push_back(name);
    return all;
}
