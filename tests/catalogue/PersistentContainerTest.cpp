/*
 * Tests for PersistentContainer, each on a store file of its own. Rows saved through a background
 * context survive closing and reopening the file by path. readOneVersion keeps one snapshot while
 * another context commits. A file that is not a database fails to open, gives a description and is
 * left as it was. openOrStartAfresh instead moves such a file aside under a ".unopenable" name,
 * numbering later ones, and leaves a notice in the UserDefaults it is given, which
 * takeMovedAsideNotice reports once.
 */
#include "catalogue/PersistentContainer.h"

#include <gtest/gtest.h>

#include "StoreFixtures.h"
#include "TestSupport.h"
#include "catalogue/CoreDataUtility.h"
#include "platform/UserDefaults.h"

using namespace StoreFixtures;

TEST(PersistentContainer, ReopeningTheFileKeepsWhatWasSaved) {
    const auto price = StoreFixtures::price("VELMORA Reusable", "Dodadir AZ", "Current Usage",
                                            "Price per Scope", "950.00");
    const auto report = StoreFixtures::report("nurse@example.org", "01.02.2024", "a.pdf");
    std::filesystem::path file;
    {
        // The store and its context live in an inner scope, so both are gone before
        // PersistentContainer::open reads the file again below.
        auto store = openStore("reopen");
        file = store->file();
        auto context = store->newBackgroundContext();
        context.insert(price);
        context.insert(report);
        CoreDataUtility::save(context);
    }
    auto opened = PersistentContainer::open(file);
    ASSERT_TRUE(opened);
    auto context = opened.value()->newBackgroundContext();
    // Fetched rows carry the rowids the store gave them on insert, while the fixtures were built
    // without any, so withoutRowids clears them before comparing.
    EXPECT_EQ(withoutRowids(CoreDataUtility::fetch<PriceData>(context).value()),
              std::vector{price});
    EXPECT_EQ(withoutRowids(CoreDataUtility::fetch<User>(context).value()), std::vector{report});
}

// A replace committed by another connection between two fetches: reads in one version see
// the old catalogue in both; plain reads see the new one in the second.
TEST(PersistentContainer, ReadsInOneVersionDoNotSeeACommitMadeBetweenThem) {
    auto store = openStore("one-version");
    const auto price = [](const char* value) {
        return StoreFixtures::price("VELMORA Reusable", "Dodadir AZ", "Current Usage",
                                    "Price per Scope", value);
    };
    {
        auto context = store->newBackgroundContext();
        context.insert(price("950.00"));
        ASSERT_TRUE(context.save());
    }
    // Each replace uses a context of its own, so its commit comes from outside the reader; after
    // it the catalogue holds exactly the one new row.
    const auto replace = [&](const char* value) {
        auto writer = store->newBackgroundContext();
        writer.deleteAllAtSave<PriceData>();
        writer.insert(price(value));
        ASSERT_TRUE(writer.save());
    };
    const auto latest = [](Context& context) {
        // at(0) is safe because replace always leaves one row; an absent latest price reads as "".
        return context.fetch<PriceData>().value().at(0).latestPrice.value_or("");
    };

    auto reader = store->newBackgroundContext();
    std::vector<std::string> seen;
    // Both fetches run inside one version: the second still sees "950.00" although replace has
    // committed "990.00" in between.
    reader.readOneVersion([&](Context& context) {
        seen.push_back(latest(context));
        replace("990.00");
        seen.push_back(latest(context));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"950.00", "950.00"}));
    // After the transaction, and without one, each fetch sees the latest commit.
    seen = {latest(reader)};
    replace("1010.00");
    seen.push_back(latest(reader));
    EXPECT_EQ(seen, (std::vector<std::string>{"990.00", "1010.00"}));
}

TEST(PersistentContainer, AFileThatIsNoStoreDoesNotOpenAndSaysWhy) {
    const auto file = TestSupport::home() / "garbage.sqlite";
    // 4096 bytes of 'x' lack the SQLite header string, so the file cannot be read as a database.
    TestSupport::writeFile(file, std::string(4096, 'x'));
    auto opened = PersistentContainer::open(file);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().description, "file is not a database");
    // A failed open leaves the file untouched; only openOrStartAfresh moves it aside.
    EXPECT_EQ(TestSupport::readFile(file), std::string(4096, 'x'));
}

TEST(PersistentContainer, TheMovedAsideNoticeGoesToTheUserDefaultsItIsGiven) {
    const auto file = TestSupport::home() / "notice.sqlite";
    TestSupport::writeFile(file, std::string(4096, 'x'));
    UserDefaults given(TestSupport::home() / "notice-defaults.json");
    // The key is cleared in the standard defaults first, so the check below shows the notice went
    // only to `given`.
    UserDefaults::standard().removeObject(PersistentContainer::movedAsideKey);

    auto opened = PersistentContainer::openOrStartAfresh(file, given);
    ASSERT_TRUE(opened);
    EXPECT_EQ(TestSupport::readFile(file.string() + ".unopenable"), std::string(4096, 'x'));
    EXPECT_FALSE(PersistentContainer::takeMovedAsideNotice(UserDefaults::standard()));
    // The notice is true once, and taking it clears it, so the second call is false.
    EXPECT_TRUE(PersistentContainer::takeMovedAsideNotice(given));
    EXPECT_FALSE(PersistentContainer::takeMovedAsideNotice(given));
}

TEST(PersistentContainer, EveryUnopenableStoreIsKeptUnderANameOfItsOwn) {
    const auto file = TestSupport::home() / "unopenable twice.sqlite";
    UserDefaults given(TestSupport::home() / "unopenable-defaults.json");
    const std::string contents[] = {std::string(4096, 'x'), std::string(4096, 'y')};
    for (const auto& content : contents) {
        // After the first round a fresh store sits at the path, so it is removed before the second
        // garbage file is written there.
        std::filesystem::remove(file);
        TestSupport::writeFile(file, content);
        ASSERT_TRUE(PersistentContainer::openOrStartAfresh(file, given));
    }
    const std::string first = file.string() + ".unopenable";
    EXPECT_EQ(TestSupport::readFile(first), contents[0]);
    // The second unopenable file gets "-2" added to the name instead of overwriting the first one.
    EXPECT_EQ(TestSupport::readFile(first + "-2"), contents[1]);
}
