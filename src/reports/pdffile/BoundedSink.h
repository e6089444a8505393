#pragma once

#include <cstddef>
#include <exception>
#include <qpdf/Pipeline.hh>
#include <string>

// The end of a qpdf pipeline that takes decoded bytes up to a limit, keeping them or only
// counting them. Past the limit it throws: that ends the pipeline, and with it the
// decoding, which would otherwise go on to the stream's end. Any thread; one pipeline.
class BoundedSink final : public Pipeline {
public:
    struct Exceeded final : std::exception {
        const char* what() const noexcept override { return "the decoded bytes exceed the bound"; }
    };

    BoundedSink(std::size_t limit, bool keep = true)
        : Pipeline("bounded sink", nullptr), limit(limit), keep(keep) {}

    void write(unsigned char const* data, size_t length) override {
        if (exceeded || length > limit - count) {
            exceeded = true;
            throw Exceeded();
        }
        count += length;
        if (keep) bytes.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}

    std::string bytes;  // what was decoded, when kept
    std::size_t count = 0;
    bool exceeded = false;

private:
    std::size_t limit;
    bool keep;
};
