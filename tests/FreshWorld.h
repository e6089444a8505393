#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Gives each test the world a fresh process would: before it starts, the process-wide
// store holds no record, the user defaults no key, the shared forms are blank and the home folders
// hold nothing but the store's file; after it ends, the environment is as the process began. So a
// test program passes run whole, in any order, as well as one test per process.
class FreshWorld final : public testing::EmptyTestEventListener {
public:
    // `folders`: the test process's home folders, emptied before each test.
    explicit FreshWorld(std::vector<std::filesystem::path> folders);

    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;

private:
    std::vector<std::filesystem::path> folders;
    std::map<std::string, std::string> environment;
};
