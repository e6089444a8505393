#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isOption(const std::string& word) {
    return word.rfind("--", 0) == 0 && word.size() > 2;
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The fewest insertions, deletions, replacements and swaps of neighbours that turn `a`
// into `b`: a swap counts once, as typing two letters in the wrong order is one slip.
std::size_t typingDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& words, const Grammar& grammar)
    : grammar(grammar) {
    // The switch just read: a plain word after it reads as a value meant for it.
    std::optional<std::string> lastSwitch;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!isOption(word)) {
            if (plain.size() == grammar.words) {
                refuse(lastSwitch ? "--" + *lastSwitch + " takes no value, given " + word +
                                        "; its options: " + accepted()
                                  : "unexpected argument " + word);
            }
            plain.push_back(word);
            lastSwitch.reset();
            continue;
        }
        lastSwitch.reset();
        std::string name = word.substr(2);
        std::optional<std::string> value;
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const bool isSwitch = name == "help" || listed(grammar.switches, name);
        const bool repeatable = listed(grammar.repeatable, name);
        if (!isSwitch && !repeatable && !listed(grammar.options, name)) {
            const auto near = closest(name);
            refuse("unknown option --" + name + (near ? " (did you mean --" + *near + "?)" : "") +
                   "; its options: " + accepted());
            continue;
        }
        if (isSwitch) {
            if (value) {
                refuse("--" + name + " takes no value, given " + *value +
                       "; its options: " + accepted());
            }
            value = "";
            lastSwitch = name;
        } else if (!value) {
            // A value never starts with "--": that is the next option, this one's value
            // left out.
            if (i + 1 >= words.size() || isOption(words[i + 1])) {
                refuse("--" + name + " needs a value");
                continue;
            }
            value = words[++i];
        }
        if (repeatable) {
            repeated[name].push_back(*value);
        } else if (!options.emplace(name, *value).second) {
            refuse("--" + name + " given twice");
        }
    }
}

void CommandLine::refuse(const std::string& text) {
    if (!fault) fault = "velmora-cli " + grammar.command + ": " + text;
}

std::string CommandLine::accepted() const {
    std::string text;
    for (const auto* names : {&grammar.options, &grammar.repeatable, &grammar.switches}) {
        for (const auto& name : *names)
            text += "--" + name + ", ";
    }
    return text + "--help";
}

std::optional<std::string> CommandLine::closest(const std::string& name) const {
    std::vector<std::string> known = grammar.options;
    known.insert(known.end(), grammar.repeatable.begin(), grammar.repeatable.end());
    known.insert(known.end(), grammar.switches.begin(), grammar.switches.end());
    known.push_back("help");
    const std::string typed = lowercased(name);
    // Close: a slip for every three letters typed, at least one.
    std::optional<std::string> best;
    std::size_t bestDistance = std::max<std::size_t>(1, typed.size() / 3) + 1;
    for (const auto& candidate : known) {
        const std::size_t distance = typingDistance(typed, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (best) return best;
    // Else the one option the typed text begins (at least three letters of it).
    std::optional<std::string> begun;
    for (const auto& candidate : known) {
        if (typed.size() >= 3 && candidate.rfind(typed, 0) == 0) {
            if (begun) return std::nullopt;
            begun = candidate;
        }
    }
    return begun;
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
