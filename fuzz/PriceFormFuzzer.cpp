// The stored price form: a record that decodes must come back the same after being
// encoded, and encoding what was read twice gives the same bytes.
#include "FuzzSupport.h"
#include "calculation/EditPriceDataSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto form = decodeEditPriceDataSource(Bytes(data, data + size));
    if (!form) {
        fuzz::require(!form.reason().empty(), "a refused record says why");
        return 0;
    }
    const Bytes encoded = encodeEditPriceDataSource(form.value());
    const auto again = decodeEditPriceDataSource(encoded);
    fuzz::require(static_cast<bool>(again), "an encoded form decodes");
    fuzz::require(again.value() == form.value(), "a form survives encoding");
    fuzz::require(encodeEditPriceDataSource(again.value()) == encoded, "encoding is stable");
    return 0;
}
