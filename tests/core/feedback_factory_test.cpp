/*
 * Checks that FeedbackFactory fills a feedback model from build constants, the host machine and
 * the session storage behind an ApiService, first with nobody signed in and then after a session
 * id is saved. The factory reads the storage on each call, so the second model picks up the saved
 * id, while context and flow come from the arguments.
 */
#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "build_info.h"
#include "common/await_task.h"
#include "diagnostics/feedback_factory.h"
#include "diagnostics/platform_non_web.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <gtest/gtest.h>

TEST(FeedbackFactory, FillsProductVersionPlatformAndTheCurrentSession) {
    InMemorySessionStorage session;
    ApiService api(session, nullptr);
    FeedbackFactory factory(api);

    const FeedbackModel before =
        awaitTask(factory.createFeedbackModel(QString(), QStringLiteral("GeneralFeedback")));
    EXPECT_EQ(before.product, QStringLiteral("HalvoraVantrelPlus"));
    // The version and the build number as one dotted version, e.g. "1.0.0.1".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(before.version)
                    .hasMatch())
        << before.version.toStdString();
    EXPECT_TRUE(before.version.endsWith(QLatin1Char('.') +
                                        QString::fromUtf8(halvora::build::kBuildNumber)));
    // The machine the tests run on, as the toolkit describes it.
#if defined(Q_OS_LINUX)
    EXPECT_EQ(before.platform.os, QStringLiteral("linux"));
#endif
    EXPECT_EQ(before.platform.version, QSysInfo::prettyProductName());
    const QString cpu = QSysInfo::currentCpuArchitecture();
    // Any architecture other than arm64 is expected to be reported as x86_64.
    EXPECT_EQ(before.platform.architecture,
              cpu == QLatin1String("arm64") ? QStringLiteral("arm64") : QStringLiteral("x86_64"))
        << cpu.toStdString();
    EXPECT_FALSE(before.session.has_value()); // nobody signed in yet
    EXPECT_EQ(before.flow, QStringLiteral("GeneralFeedback"));
    EXPECT_EQ(before.context, QString());
    // A new model starts with an experience of 5 and an empty comment, whatever the flow.
    EXPECT_EQ(before.experience, 5);
    EXPECT_EQ(before.comment, QString());

    // The value saved under the key sessionId is what the factory reports as the current session.
    awaitTask(session.save(QStringLiteral("sessionId"), QStringLiteral("s-42")));
    const FeedbackModel after = awaitTask(
        factory.createFeedbackModel(QStringLiteral("org.abc"), QStringLiteral("CreateNolt")));
    EXPECT_EQ(after.session, std::optional<QString>(QStringLiteral("s-42")));
    EXPECT_EQ(after.context, QStringLiteral("org.abc"));
    EXPECT_EQ(after.flow, QStringLiteral("CreateNolt"));
}
