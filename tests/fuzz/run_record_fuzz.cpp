// The run record's reader, on its text and on its deflated form: any bytes either fail with a
// message or give a record that writes back to a text the reader takes again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flow/RunRecordText.h"

namespace {

void CheckRoundTrip(const run_record::Record& record) {
    const std::string text = run_record::Write(record);
    std::string error;
    const std::optional<run_record::Record> again = run_record::Read(text, error);
    if (!again || run_record::Write(*again) != text) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const std::optional<run_record::Record> record = run_record::Read(bytes, error)) CheckRoundTrip(*record);
    else if (error.empty()) std::abort();
    error.clear();
    if (const std::optional<run_record::Record> packed = run_record::Unpack(bytes, error)) CheckRoundTrip(*packed);
    else if (error.empty()) std::abort();
    return 0;
}
