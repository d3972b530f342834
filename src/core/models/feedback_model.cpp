/*
 * Writes the user's rating and comment as JSON; session goes through OptionalText, platform
 * through the nested PlatformDto record, and experience as an integer. No fromJson is declared.
 */
#include "models/feedback_model.h"

#include "models/wire_fields.h"

namespace {
constexpr auto kFields = std::tuple{
    wire::field<wire::Text>("product", &FeedbackModel::product),
    wire::field<wire::Text>("version", &FeedbackModel::version),
    wire::field<wire::Record<PlatformDto>>("platform", &FeedbackModel::platform),
    wire::field<wire::OptionalText>("session", &FeedbackModel::session),
    wire::field<wire::Text>("flow", &FeedbackModel::flow),
    wire::field<wire::Text>("context", &FeedbackModel::context),
    wire::field<wire::Integer>("experience", &FeedbackModel::experience),
    wire::field<wire::Text>("comment", &FeedbackModel::comment),
};
} // namespace

QByteArray FeedbackModel::toJson() const {
    return wire::writeRecord(*this, kFields);
}
