#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

// Benchmarks run in a fresh home folder, removed afterwards, like the tests.
int main(int argc, char** argv) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    setenv("VELMORA_HOME", pattern.c_str(), 1);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return 0;
}
