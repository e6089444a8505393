#include "platform/NotificationCenter.h"

#include <vector>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name,
                                                          Observer observer) {
    std::lock_guard lock(mutex);
    Token token = nextToken++;
    observers.emplace(token, Entry{name, std::move(observer)});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(mutex);
    observers.erase(token);
}

void NotificationCenter::post(const std::string& name, std::any object) {
    std::vector<Token> matching;
    {
        std::lock_guard lock(mutex);
        for (const auto& [token, entry] : observers) {
            if (entry.name == name) matching.push_back(token);
        }
    }
    const Notification notification{name, std::move(object)};
    for (Token token : matching) {
        Observer observer;
        {
            std::lock_guard lock(mutex);
            auto found = observers.find(token);
            if (found == observers.end()) continue;  // removed by an earlier observer
            observer = found->second.observer;
        }
        observer(notification);
    }
}
