/*
 * Drives the dashboard screen through the shell fixture and checks what it shows and where its
 * actions lead. Each fixture test signs in as user-1 in SetUp, fills or corrupts the local index
 * of recently opened Nolts, navigates to /dashboard, and waits for the recent-cards area to stop
 * loading before reading widgets by object name. The checks cover the greeting, the five newest
 * cards, plain-text display of markup-like names, the empty, error and first-run states, language
 * switching, the external link, and opening or removing a card. One plain test calls the
 * last-accessed formatter directly.
 */
#include "shell_fixture.h"

#include "api/in_memory_session_storage.h"
#include "build_info.h"
#include "common/await_task.h"
#include "common/scripted_dialogs.h"
#include "local/local_nolt_index.h"
#include "platform/preference_store.h"
#include "platform/url_launcher.h"
#include "presentation/language_service.h"
#include "screens/dashboard/dashboard_content.h"
#include "screens/dashboard/recent_nolt_card.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// The dashboard of a signed-in user ("user-1") whose recently opened index is filled by the test.
class DashboardTest : public ShellFixture {
protected:
    // Runs after the base fixture so the registry already holds a SessionStorage. awaitTask blocks
    // until the id is saved, so the dashboard sees a signed-in user; the unreadable-index test
    // writes its bad data under a key ending in this same id.
    void SetUp() override {
        ShellFixture::SetUp();
        auto &session = ServiceRegistry::instance().get<SessionStorage>();
        awaitTask(session.save(QStringLiteral("userId"), QStringLiteral("user-1")));
    }
    // Writes count entries whose names, ids and paths share one number, which is also the minute
    // of the access time at 10:mm:30.
    void record(int count) {
        QList<LocalNoltModel> list;
        for (int i = 0; i < count; ++i) {
            // Stored out of order: the dashboard sorts.
            const int minute = (i * 5) % count;
            list.append(LocalNoltModel{QStringLiteral("org.%1").arg(minute),
                                       QStringLiteral("Nolt %1").arg(minute),
                                       QDateTime(QDate(2024, 5, 1), QTime(10, minute, 30)),
                                       QStringLiteral("/nolts/%1.nolt").arg(minute)});
        }
        // Blocking on the save makes the index complete before go() loads the dashboard.
        awaitTask(ServiceRegistry::instance().get<LocalNoltIndex>().saveNolts(list));
    }
    // Collects texts in findChildren order across the whole frame.
    QStringList cardTexts(const char *name) {
        QStringList texts;
        for (auto *label : frame().findChildren<QLabel *>(QLatin1String(name))) {
            // Hidden labels are skipped, so cards that still exist but are not shown do not count.
            if (label->isVisible()) {
                texts.append(label->text());
            }
        }
        return texts;
    }
    // Loading is over once the recentNolts container has no progressIndicator child. The wait
    // gives up after 2000 ms.
    void waitForCards() {
        // EXPECT rather than ASSERT: a timeout is reported, but the test still goes on to its own
        // checks.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return find<QWidget>(QStringLiteral("recentNolts"))
                    ->findChildren<QWidget *>(QStringLiteral("progressIndicator"))
                    .isEmpty();
            },
            2000));
        settle();
    }
};

} // namespace

TEST_F(DashboardTest, GreetsTheUserAndShowsTheFiveNewestNolts) {
    // Six entries, minutes 0 to 5. Only the five newest should appear, so "Nolt 0" (10:00) is
    // dropped.
    record(6);
    go(QStringLiteral("/dashboard"));
    waitForCards();
    EXPECT_EQ(find<QLabel>(QStringLiteral("dashboardGreeting"))->text(),
              QStringLiteral("Hello, Ada Lovelace. Welcome!"));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("dashboardGreeting"))->font().bold());
    EXPECT_EQ(find<QLabel>(QStringLiteral("recentlyOpenedHeading"))->text(),
              QStringLiteral("Recently Opened"));
    // Newest first: minute 5 down to minute 1, whatever order record() stored them in.
    EXPECT_EQ(cardTexts("recentNoltName"),
              (QStringList{"Nolt 5", "Nolt 4", "Nolt 3", "Nolt 2", "Nolt 1"}));
    const QStringList accessed = cardTexts("recentNoltLastAccessed");
    ASSERT_EQ(accessed.size(), 5);
    // The newest card is 10:05:30, shown to the minute as 10:05. The label carries bold markup, so
    // only containment is checked.
    EXPECT_TRUE(accessed.first().contains(QStringLiteral("<b>Last Accessed: </b>2024-05-01 10:05")))
        << accessed.first().toStdString();
    // Each card's width must stay within 200 to 400 pixels.
    for (auto *card : frame().findChildren<QWidget *>(QStringLiteral("recentNoltCard"))) {
        EXPECT_GE(card->width(), 200);
        EXPECT_LE(card->width(), 400);
    }
    // With cards present, the empty-state label is not created at all, not merely hidden.
    EXPECT_EQ(find<QLabel>(QStringLiteral("noRecentActivity")), nullptr);
}

TEST_F(DashboardTest, ANoltNameThatLooksLikeMarkupIsShownAsWritten) {
    // A display name that looks like markup too: the greeting shows it as written.
    m_script.firstName = QStringLiteral("<b>Ada</b>");
    m_script.lastName = QStringLiteral("<img src='x'>");
    const QString name = QStringLiteral("<i>Q3</i> <a href='x'>report</a>");
    awaitTask(ServiceRegistry::instance().get<LocalNoltIndex>().saveNolts(
        {LocalNoltModel{QStringLiteral("demo.1"), name, QDateTime::currentDateTime(),
                        QStringLiteral("/nolts/1.nolt")}}));
    go(QStringLiteral("/dashboard"));
    waitForCards();
    auto *label = find<QLabel>(QStringLiteral("recentNoltName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), name);
    // PlainText format is what keeps the tags from being rendered as markup; the text matches the
    // stored name exactly.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    auto *greeting = find<QLabel>(QStringLiteral("dashboardGreeting"));
    ASSERT_NE(greeting, nullptr);
    EXPECT_TRUE(greeting->text().contains(QStringLiteral("<b>Ada</b> <img src='x'>")));
    EXPECT_EQ(greeting->textFormat(), Qt::PlainText);
}

TEST_F(DashboardTest, EmptyIndexSaysSoAndTheRecommendedLinkOpensTheWebApplication) {
    QList<QUrl> opened;
    // Captures URLs instead of opening them, so the test can inspect what the link would launch.
    UrlLauncher::setHandler([&](const QUrl &url) { opened.append(url); });
    go(QStringLiteral("/dashboard"));
    waitForCards();
    auto *none = find<QLabel>(QStringLiteral("noRecentActivity"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("No recent activity available"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("recommendedHeading"))->text(),
              QStringLiteral("Recommended"));
    auto *line = find<QLabel>(QStringLiteral("recommendedLine"));
    EXPECT_TRUE(line->text().startsWith(
        QStringLiteral("Learn more about what Halvora Vantrel+™ can do for you - <a ")));
    EXPECT_TRUE(line->text().endsWith(QStringLiteral(">click</a> to explore further.")));
    // The link target passed here does not matter to the check; the URL opened must be the build's
    // web application URL.
    emit line->linkActivated(QStringLiteral("explore"));
    // The handler is cleared before the ASSERTs, so a failing assert cannot leave the capturing
    // lambda installed for later tests.
    UrlLauncher::setHandler({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QString::fromUtf8(halvora::build::kWebApplicationUrl)));
    EXPECT_EQ(opened.first().scheme(), QStringLiteral("https"));
}

TEST_F(DashboardTest, UnreadableIndexShowsTheErrorAndLanguageChangeRedraws) {
    // A value that cannot parse as a list makes loading the index fail, and the dashboard shows
    // "Error: " instead of cards.
    ServiceRegistry::instance().get<PreferenceStore>().setString(
        QStringLiteral("local_nolt_indexuser-1"), QStringLiteral("{not a list"));
    go(QStringLiteral("/dashboard"));
    waitForCards();
    auto *error = find<QLabel>(QStringLiteral("recentNoltsError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Error: ")));

    // Switching the language rebuilds the texts. settle and waitForCards cover the redraw and any
    // reload of the cards before the labels are read.
    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("hu"));
    settle();
    waitForCards();
    EXPECT_EQ(find<QLabel>(QStringLiteral("dashboardGreeting"))->text(),
              QStringLiteral("Üdvözöljük, Ada Lovelace. Örülünk, hogy itt van!"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("recentlyOpenedHeading"))->text(),
              QStringLiteral("Legutóbb megnyitott NOLT-ok"));

    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("es"));
    settle();
    waitForCards();
    EXPECT_EQ(find<QLabel>(QStringLiteral("dashboardGreeting"))->text(),
              QStringLiteral("Hola, Ada Lovelace. ¡Le damos la bienvenida!"));
}

TEST(DashboardFormat, LastAccessIsLocalMinutePrecision) {
    // Seconds and milliseconds are dropped, not rounded: 23:59:59.999 stays 2024-12-31 23:59, not
    // the next day.
    EXPECT_EQ(
        DashboardContent::lastAccessedText(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))),
        QStringLiteral("2024-12-31 23:59"));
    EXPECT_EQ(DashboardContent::lastAccessedText(QDateTime(QDate(2025, 1, 2), QTime(3, 4))),
              QStringLiteral("2025-01-02 03:04"));
}

TEST_F(DashboardTest, AFirstTimeUserIsToldWhatToDoAndItsActionsLead) {
    go(QStringLiteral("/dashboard"));
    waitForCards();
    auto *panel = find<QWidget>(QStringLiteral("firstRunPanel"));
    ASSERT_NE(panel, nullptr);
    // The panel can exist before it is shown, so its visibility is polled rather than read once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("firstRunTitle"))->text(), QStringLiteral("Start here"));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("firstRunOpenText"))
                    ->text()
                    .contains(QStringLiteral("NOLTs Shared with Me")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("firstRunDropZone"))->text(),
              QStringLiteral("Drop a NOLT file here to open it"));
    // The user may create Nolts ("create_nolt"): both actions are offered.
    auto *create = find<QPushButton>(QStringLiteral("firstRunCreate"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isVisible(); }));
    EXPECT_EQ(create->text(), QStringLiteral("Create NOLT"));
    // The create action routes within the shell; the router location proves it.
    QTest::mouseClick(create, Qt::LeftButton);
    settle();
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/create-nolt"));

    // Returns to a fresh dashboard so the open button is checked on its own.
    go(QStringLiteral("/dashboard"));
    waitForCards();
    auto *open = find<QPushButton>(QStringLiteral("firstRunOpen"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Open NOLT"));
    ScriptedDialogs dialogs; // the file dialog, cancelled
    QTest::mouseClick(open, Qt::LeftButton);
    settle();
    // One pick request shows that the open button asked for a file exactly once.
    EXPECT_EQ(dialogs.pickTitles.size(), 1);
}

TEST_F(DashboardTest, WithoutThePermissionThereIsNoCreateAction) {
    // An empty permission list removes the create right that the default script grants.
    m_script.permissions = QStringList{};
    go(QStringLiteral("/dashboard"));
    waitForCards();
    settle();
    auto *panel = find<QWidget>(QStringLiteral("firstRunPanel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel && panel->isVisible(); }));
    // The create button still exists but is hidden; open stays available.
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("firstRunCreate"))->isVisible());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("firstRunOpen"))->isVisible());
}

TEST_F(DashboardTest, ARecentCardOpensItsNoltAndAMissingOneCanLeaveTheList) {
    // Written with one byte so the file really exists on disk.
    const QString present = m_dir.filePath(QStringLiteral("present.nolt"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // Never created, so this entry should be flagged missing.
    const QString gone = m_dir.filePath(QStringLiteral("gone.nolt"));
    auto &index = ServiceRegistry::instance().get<LocalNoltIndex>();
    awaitTask(index.saveNolts({LocalNoltModel{QStringLiteral("demo.1"), QStringLiteral("Present"),
                                              QDateTime::currentDateTime(), present},
                               LocalNoltModel{QStringLiteral("demo.2"), QStringLiteral("Gone"),
                                              QDateTime::currentDateTime().addSecs(-60), gone}}));
    go(QStringLiteral("/dashboard"));
    waitForCards();
    EXPECT_FALSE(find<QWidget>(QStringLiteral("firstRunPanel"))->isVisible());
    const auto cards = frame().findChildren<RecentNoltCard *>(QStringLiteral("recentNoltCard"));
    ASSERT_EQ(cards.size(), 2);
    // Card order is not relied on; each card is identified by isMissing().
    RecentNoltCard *missing = cards.at(0)->isMissing() ? cards.at(0) : cards.at(1);
    RecentNoltCard *there = cards.at(0)->isMissing() ? cards.at(1) : cards.at(0);
    EXPECT_EQ(missing->nolt().noltName, QStringLiteral("Gone"));
    EXPECT_FALSE(there->isMissing());
    auto *note = missing->findChild<QLabel *>(QStringLiteral("recentNoltMissing"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Not found on this computer"));
    EXPECT_EQ(there->findChild<QLabel *>(QStringLiteral("recentNoltMissing")), nullptr);

    // A click on the missing card opens nothing; its button takes it off the list.
    QTest::mouseClick(missing, Qt::LeftButton);
    settle();
    // The location stays on /dashboard, so clicking the missing card opened nothing.
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/dashboard"));
    QTest::mouseClick(missing->findChild<QPushButton *>(QStringLiteral("recentNoltRemove")),
                      Qt::LeftButton);
    // Removal is asynchronous. Each poll reloads the index until only one entry is left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return awaitTask(index.loadLocalNolts()).size() == 1; }));
    waitForCards();
    EXPECT_EQ(cardTexts("recentNoltName"), QStringList{QStringLiteral("Present")});

    // A click on a card opens its Nolt on the Open-NOLT screen.
    auto *card = find<RecentNoltCard>(QStringLiteral("recentNoltCard"));
    ASSERT_NE(card, nullptr);
    // The dialogs are scripted for the duration of the click in case the open screen asks for one.
    ScriptedDialogs dialogs;
    QTest::mouseClick(card, Qt::LeftButton);
    settle();
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/open-nolt"));
    // The card passes its file path as the route's extra value, so the open screen receives which
    // Nolt to open.
    EXPECT_EQ(frame().router()->currentExtra().toString(), present);
}
