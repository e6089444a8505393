#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

TEST(NotificationCenter, DeliversByNameWithTheObject) {
    NotificationCenter center;
    std::vector<std::string> seen;
    center.addObserver("didCountrySelect", [&](const Notification& n) {
        const auto* name = std::any_cast<std::string>(&n.object);
        seen.push_back(name ? *name : "<none>");
    });
    center.addObserver("ReCalculate", [&](const Notification&) { seen.push_back("recalc"); });
    center.post("didCountrySelect", std::string("France"));
    center.post("didCountrySelect");
    center.post("ReCalculate");
    center.post("Unobserved");
    EXPECT_EQ(seen, (std::vector<std::string>{"France", "<none>", "recalc"}));
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalled) {
    NotificationCenter center;
    int secondCalls = 0;
    NotificationCenter::Token second = 0;
    center.addObserver("ReCalculate", [&](const Notification&) { center.removeObserver(second); });
    second = center.addObserver("ReCalculate", [&](const Notification&) { ++secondCalls; });
    center.post("ReCalculate");
    center.post("ReCalculate");
    EXPECT_EQ(secondCalls, 0);
}
