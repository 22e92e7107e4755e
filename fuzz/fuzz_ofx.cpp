// libFuzzer harness: the OFX reader on any bytes (see fuzz_entries.h).
#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mintor_fuzz::ofx(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
