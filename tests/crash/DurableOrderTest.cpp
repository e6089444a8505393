// What survives a power loss, read off the system calls of the crash writer under
// strace. A killed process's writes stay in the page cache (CrashTest), so only the
// order of the flushes shows durability:
//
// - a file replaced whole (a report, the settings) is flushed under its temporary name
//   before the rename, and its folder is flushed after the rename and before the save is
//   acknowledged: an acknowledged save survives, and a torn one is never under the name;
// - the store runs its log at synchronous NORMAL: a commit is flushed at the next
//   checkpoint, not at once (after a power loss the store holds the last checkpoint or a
//   later commit, whole); the checkpoint flushes the log before it copies pages into the
//   database, and the database before the log is written again or the store closes.
//
// Skipped where strace is missing or may not trace (no ptrace).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CrashWriterProcess.h"
#include "NamedCase.h"
#include "TestSupport.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// One finished system call as strace -y prints it.
struct SystemCall {
    std::string name;
    int fd = -1;       // the first argument, when it is a file descriptor
    std::string path;  // what that descriptor names
    // The quoted arguments, as printed; a name given relative to a folder's descriptor
    // (renameat) with that folder's path before it.
    std::vector<std::string> strings;
    long result = -1;
};

// The calls of `trace`, in the order they finished; a call another thread interrupted
// ("<unfinished ...>", "<... resumed>") is joined up.
std::vector<SystemCall> readTrace(const fs::path& trace) {
    static const std::regex finished(R"(^(\d+) +(\w+)\((.*)\) += (-?\d+).*$)");
    static const std::regex unfinished(R"(^(\d+) +(\w+)\((.*) <unfinished \.\.\.>$)");
    static const std::regex resumed(R"(^(\d+) +<\.\.\. (\w+) resumed>(.*)\) += (-?\d+).*$)");
    static const std::regex descriptor(R"(^(\d+)<([^>]*)>)");
    // A quoted argument, with the folder descriptor before it if any (renameat).
    static const std::regex quoted(R"re((?:(\d+)<([^>]*)>, )?"((?:[^"\\]|\\.)*)")re");
    std::map<std::string, std::string> pending;  // by thread: the call's start
    std::vector<SystemCall> calls;
    std::istringstream lines(TestSupport::readFile(trace));
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        std::string name, arguments, result;
        if (std::regex_match(line, match, unfinished)) {
            pending[match[1]] = match[3];
            continue;
        }
        if (std::regex_match(line, match, resumed)) {
            name = match[2];
            arguments = pending[match[1]] + std::string(match[3]);
            result = match[4];
        } else if (std::regex_match(line, match, finished)) {
            name = match[2];
            arguments = match[3];
            result = match[4];
        } else {
            continue;
        }
        SystemCall call{name, -1, {}, {}, std::stol(result)};
        if (std::smatch fd; std::regex_search(arguments, fd, descriptor)) {
            call.fd = std::stoi(fd[1]);
            call.path = fd[2];
        }
        for (std::sregex_iterator string(arguments.begin(), arguments.end(), quoted), end;
             string != end; ++string) {
            const std::string text = (*string)[3];
            const bool inFolder =
                name.starts_with("rename") && (*string)[2].matched && !text.starts_with('/');
            call.strings.push_back(inFolder ? (fs::path((*string)[2].str()) / text).string()
                                            : text);
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

bool isFlush(const SystemCall& call) {
    return (call.name == "fsync" || call.name == "fdatasync") && call.result == 0;
}

bool isRename(const SystemCall& call) {
    return call.name.starts_with("rename") && call.result == 0 && call.strings.size() >= 2;
}

bool isWrite(const SystemCall& call) {
    return call.name == "write" || call.name == "pwrite64";
}

std::string normal(const fs::path& path) {
    return path.lexically_normal().string();
}

bool isTemporary(const std::string& path) {
    return fs::path(path).filename().string().starts_with(AtomicFile::temporaryPrefix);
}

// Whether strace can trace a child here; the reason when it cannot.
std::optional<std::string> straceUnusable() {
    CrashWriterProcess probe(TestSupport::home(),
                             {"strace", "-f", "-qq", "-o", "/dev/null", "--", "true"});
    if (!probe.started()) return "strace is not installed (scripts/setup installs it)";
    if (!probe.finished()) return "strace may not trace here (ptrace not permitted)";
    return std::nullopt;
}

// Runs the crash writer under strace, to its end; the calls it made.
std::vector<SystemCall> traced(const fs::path& home, const std::string& kind, long from,
                               long rounds) {
    fs::create_directories(home);
    const fs::path trace = home / (kind + ".trace");
    // The flushes, the renames, and the writes that order them: into files and to stdout,
    // where the writer acknowledges.
    const std::string calls = "trace=fsync,fdatasync,rename,renameat,renameat2,write,pwrite64";
    std::vector<std::string> command = {"strace",       "-f", "-qq", "-y", "-o",
                                        trace.string(), "-e", calls, "--"};
    // LeakSanitizer cannot work under ptrace and would end the traced writer; the
    // writer's untraced runs (CrashTest) are where its leaks are looked for.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    command.insert(
        command.end(),
        {"env", "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"});
    for (auto& word : CrashWriterProcess::writer(kind, from, rounds))
        command.push_back(std::move(word));
    CrashWriterProcess writer(home, command);
    writer.rest();
    EXPECT_TRUE(writer.finished()) << "the traced writer failed";
    return readTrace(trace);
}

}  // namespace

// A whole-file write of one kind and the line the writer prints once it returned.
struct AtomicWriteCase {
    std::string rule;
    std::string kind;
    std::string acknowledged;
};

class AtomicWriteOrderTest : public testing::TestWithParam<AtomicWriteCase> {};

TEST_P(AtomicWriteOrderTest, FlushesTheTemporaryBeforeTheRenameAndTheFolderAfterIt) {
    if (const auto unusable = straceUnusable()) GTEST_SKIP() << *unusable;
    const auto& row = GetParam();
    const fs::path home = TestSupport::home() / row.rule;
    constexpr long rounds = 3;
    const auto calls = traced(home, row.kind, 1, rounds);

    std::set<std::string> flushed;             // temporaries flushed since their last write
    std::optional<std::string> folderToFlush;  // of the last rename, until flushed
    int renames = 0, acknowledged = 0;
    bool renamedSinceAcknowledged = false;
    for (const auto& call : calls) {
        if (isWrite(call) && call.fd == 1) {
            if (!call.strings.empty() && call.strings[0].starts_with(row.acknowledged + " ")) {
                ++acknowledged;
                EXPECT_TRUE(renamedSinceAcknowledged)
                    << call.strings[0] << " acknowledged without its rename";
                renamedSinceAcknowledged = false;
                EXPECT_FALSE(folderToFlush) << call.strings[0] << " acknowledged before "
                                            << *folderToFlush << " was flushed after the rename";
            }
        } else if (isWrite(call) && isTemporary(call.path)) {
            flushed.erase(normal(call.path));
        } else if (isFlush(call)) {
            if (isTemporary(call.path)) flushed.insert(normal(call.path));
            if (folderToFlush == normal(call.path)) folderToFlush.reset();
        } else if (isRename(call) && isTemporary(call.strings[0])) {
            ++renames;
            renamedSinceAcknowledged = true;
            EXPECT_TRUE(flushed.count(normal(call.strings[0])))
                << call.strings[0] << " renamed to " << call.strings[1]
                << " before its bytes were flushed";
            folderToFlush = normal(fs::path(call.strings[1]).parent_path());
        }
    }
    EXPECT_GE(renames, rounds) << "the trace shows no rename of a temporary for each write";
    EXPECT_EQ(acknowledged, rounds);
    EXPECT_FALSE(folderToFlush) << *folderToFlush << " not flushed after the last rename";
}

const AtomicWriteCase atomicWrites[] = {
    {"report_save", "report", "saved"},
    {"settings_write", "settings", "wrote"},
};
INSTANTIATE_TEST_SUITE_P(DurableOrder, AtomicWriteOrderTest, testing::ValuesIn(atomicWrites),
                         NamedCase());

TEST(StoreCheckpointOrderTest, FlushesTheLogBeforeTheDatabaseAndTheDatabaseBeforeTheLogAgain) {
    if (const auto unusable = straceUnusable()) GTEST_SKIP() << *unusable;
    const fs::path home = TestSupport::home() / "store";
    // The store is made untraced: its first pages go in before the log is switched on.
    CrashWriterProcess first(home, CrashWriterProcess::writer("catalogue", 1, 1));
    const auto lines = first.rest();
    ASSERT_TRUE(first.finished());
    ASSERT_FALSE(lines.empty());
    const std::string store = normal(lines.front().substr(std::string("store ").size()));
    const std::string log = store + "-wal";

    const auto calls = traced(home, "catalogue", 2, 2);
    bool logUnflushed = false, databaseUnflushed = false;
    int databaseWrites = 0, commits = 0;
    // Counted, not reported one by one: without flushes every page written is out of order.
    int copiedBeforeTheLogWasFlushed = 0, logReusedBeforeTheDatabaseWasFlushed = 0;
    for (const auto& call : calls) {
        const std::string path = call.path.empty() ? "" : normal(call.path);
        if (isWrite(call) && call.fd == 1) {
            if (!call.strings.empty() && call.strings[0].starts_with("committed ")) ++commits;
        } else if (isWrite(call) && path == log) {
            if (databaseUnflushed) ++logReusedBeforeTheDatabaseWasFlushed;
            logUnflushed = true;
        } else if (isWrite(call) && path == store) {
            if (logUnflushed) ++copiedBeforeTheLogWasFlushed;
            databaseUnflushed = true;
            ++databaseWrites;
        } else if (isFlush(call) && path == log) {
            logUnflushed = false;
        } else if (isFlush(call) && path == store) {
            databaseUnflushed = false;
        }
    }
    EXPECT_EQ(copiedBeforeTheLogWasFlushed, 0)
        << "pages copied into the database before the log they come from was flushed";
    EXPECT_EQ(logReusedBeforeTheDatabaseWasFlushed, 0)
        << "log writes before the checkpointed database was flushed";
    EXPECT_EQ(commits, 2 * 7);
    EXPECT_GT(databaseWrites, 0) << "no checkpoint: the trace shows no copy into the database";
    EXPECT_FALSE(databaseUnflushed) << "the store closed with the database unflushed";
}
