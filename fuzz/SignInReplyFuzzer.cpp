// The sign-in reply: a reply that decodes is kept as the user's record, so writing
// the record and reading it back must give the same user.
#include "FuzzSupport.h"
#include "session/LoginUser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto user = decodeLoginUser(fuzz::text(data, size));
    if (!user) return 0;
    const auto bytes = encodeLoginUser(*user);
    // Decoding took only valid JSON text, so every text of the record is UTF-8.
    fuzz::require(bytes.has_value(), "a decoded record encodes");
    const auto again = decodeLoginUser(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    fuzz::require(again.has_value(), "an encoded record decodes");
    fuzz::require(*again == *user, "a record survives encoding");
    return 0;
}
