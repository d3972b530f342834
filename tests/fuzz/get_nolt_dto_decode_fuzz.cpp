/*
 * Decodes fuzzer bytes as a GetNoltDto and checks that it round-trips unchanged.
 */
#include "models/get_nolt_dto.h"
#include "record_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::decodeRecordText<GetNoltDto>(data, size, fuzz::checkRoundTrip<GetNoltDto>);
}
