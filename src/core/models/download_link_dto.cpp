/*
 * Reads and writes the download link record; its only key, "download_url", maps to downloadUrl
 * through the field table.
 */
#include "models/download_link_dto.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("download_url", &DownloadLinkDto::downloadUrl),
};
} // namespace

DownloadLinkDto DownloadLinkDto::fromJson(const QCborMap &map) {
    return wire::readRecord<DownloadLinkDto>(map, kFields);
}

QByteArray DownloadLinkDto::toJson() const {
    return wire::writeRecord(*this, kFields);
}
