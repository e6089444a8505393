#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

struct Notification {
    std::string name;
    std::any object;  // empty when posted without one
};

// Delivers notifications by name. Observers run synchronously on the posting
// thread, in the order they were added; an observer may remove itself or others
// while a notification is delivered.
class NotificationCenter final {
public:
    using Observer = std::function<void(const Notification&)>;
    using Token = std::uint64_t;

    static NotificationCenter& defaultCenter();

    Token addObserver(const std::string& name, Observer observer);
    void removeObserver(Token token);
    void post(const std::string& name, std::any object = {});

private:
    struct Entry {
        std::string name;
        Observer observer;
    };
    std::mutex mutex;
    std::map<Token, Entry> observers;
    Token nextToken = 1;
};
