#include "models/event_model.h"
#include "models/paginated_dto.h"
#include "record_decode_fuzz.h"

// A page of events; each event read must write back and read as the same event.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::decodeRecordText<PaginatedDto<EventModel>>(
        data, size, [](const PaginatedDto<EventModel> &page) {
            for (const EventModel &event : page.data)
                fuzz::checkRoundTrip(event);
        });
}
