#include "diagnostics/feedback_factory.h"

#include "api/api_service.h"
#include "build_info.h"
#include "diagnostics/platform_non_web.h"

FeedbackFactory::FeedbackFactory(ApiService &apiService)
    : m_apiService(apiService) {}

QString FeedbackFactory::versionText() {
    return QString::fromUtf8(halvora::build::kVersion) + QLatin1Char('.') +
           QString::fromUtf8(halvora::build::kBuildNumber);
}

QCoro::Task<FeedbackModel> FeedbackFactory::createFeedbackModel(QString context, QString flow) {
    const PlatformDetails details = co_await getPlatformDetails();
    const std::optional<QString> sessionId = co_await m_apiService.getSessionId();

    FeedbackModel model;
    model.product = QString::fromLatin1(kProduct);
    model.version = versionText();
    model.platform = PlatformDto{details.platformName, details.osVersion, details.architecture};
    model.session = sessionId;
    model.flow = flow;
    model.context = context;
    model.experience = 5;
    model.comment = QString();
    co_return model;
}
