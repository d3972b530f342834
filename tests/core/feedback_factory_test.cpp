#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "build_info.h"
#include "common/await_task.h"
#include "diagnostics/feedback_factory.h"
#include "diagnostics/platform_non_web.h"

#include <gtest/gtest.h>

TEST(FeedbackFactory, FillsProductVersionPlatformAndTheCurrentSession) {
    InMemorySessionStorage session;
    ApiService api(session, nullptr);
    FeedbackFactory factory(api);

    const FeedbackModel before =
        awaitTask(factory.createFeedbackModel(QString(), QStringLiteral("GeneralFeedback")));
    EXPECT_EQ(before.product, QStringLiteral("HalvoraVantrelPlus"));
    EXPECT_EQ(before.version, QString::fromUtf8(halvora::build::kVersion) + QLatin1Char('.') +
                                  QString::fromUtf8(halvora::build::kBuildNumber));
    const PlatformDetails details = platformDetails();
    EXPECT_EQ(before.platform,
              (PlatformDto{details.platformName, details.osVersion, details.architecture}));
    EXPECT_FALSE(before.session.has_value()); // nobody signed in yet
    EXPECT_EQ(before.flow, QStringLiteral("GeneralFeedback"));
    EXPECT_EQ(before.context, QString());
    EXPECT_EQ(before.experience, 5);
    EXPECT_EQ(before.comment, QString());

    awaitTask(session.save(QStringLiteral("sessionId"), QStringLiteral("s-42")));
    const FeedbackModel after = awaitTask(
        factory.createFeedbackModel(QStringLiteral("org.abc"), QStringLiteral("CreateNolt")));
    EXPECT_EQ(after.session, std::optional<QString>(QStringLiteral("s-42")));
    EXPECT_EQ(after.context, QStringLiteral("org.abc"));
    EXPECT_EQ(after.flow, QStringLiteral("CreateNolt"));
}
