#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "platform/SerialQueue.h"

TEST(SerialQueue, RunsOneOperationAtATimeInSubmissionOrder) {
    SerialQueue queue("test");
    std::vector<int> order;  // touched only by the queue's thread
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    for (int i = 0; i < 50; ++i) {
        queue.addOperation([&, i] {
            if (++running > 1) overlapped = true;
            std::this_thread::yield();
            order.push_back(i);
            --running;
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(SerialQueue, DestructionFinishesSubmittedWork) {
    std::atomic<int> ran = 0;
    {
        SerialQueue queue("test");
        for (int i = 0; i < 10; ++i)
            queue.addOperation([&] { ++ran; });
    }
    EXPECT_EQ(ran, 10);
}

TEST(MainQueue, WorkPostedFromAnotherThreadRunsOnTheMainThread) {
    RunLoop loop;
    SerialQueue queue("background");
    bool ranOnMain = false;
    bool done = false;
    queue.addOperation([&] {
        EXPECT_FALSE(MainQueue::isMainThread());
        MainQueue::post([&] {
            ranOnMain = MainQueue::isMainThread();
            done = true;
        });
    });
    ASSERT_TRUE(loop.runUntil([&] { return done; }));
    EXPECT_TRUE(ranOnMain);
}

TEST(MainQueue, RunUntilTimesOutWhenConditionNeverHolds) {
    RunLoop loop;
    EXPECT_FALSE(loop.runUntil([] { return false; }, std::chrono::milliseconds(20)));
}

TEST(MainQueue, PostsRunInOrderIncludingThoseMadeWhileRunning) {
    RunLoop loop;
    std::vector<int> order;
    MainQueue::post([&] {
        order.push_back(1);
        MainQueue::post([&] { order.push_back(3); });
    });
    MainQueue::post([&] { order.push_back(2); });
    loop.drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
