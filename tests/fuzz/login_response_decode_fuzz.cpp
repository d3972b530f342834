/*
 * Decodes fuzzer bytes as a LoginResponse and checks that it round-trips unchanged.
 */
#include "models/login_response.h"
#include "record_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::decodeRecordText<LoginResponse>(data, size, fuzz::checkRoundTrip<LoginResponse>);
}
