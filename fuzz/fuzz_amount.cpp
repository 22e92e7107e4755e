// libFuzzer harness: the amount and date parsers on any text, one value a line (see
// fuzz_entries.h).
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mintor_fuzz::amount_and_date(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
