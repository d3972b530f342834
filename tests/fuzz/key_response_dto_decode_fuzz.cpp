/*
 * Decodes fuzzer bytes as a KeyResponseDto and checks that it round-trips unchanged.
 */
#include "models/key_response_dto.h"
#include "record_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::decodeRecordText<KeyResponseDto>(data, size, fuzz::checkRoundTrip<KeyResponseDto>);
}
