/*
 * These tests check the shell's dialogs: confirmation and OK answers and sizes, texts in each
 * language, the license viewer, the PDF preview's save, end-ellipsis labels, the progress
 * indicator, the safe default answer and the dimming scrim. showConfirmationDialog and
 * showOkDialog are awaited with awaitTask, which runs the event loop until the dialog finishes. So
 * each test answers from a 5 ms timer started first; the timer polls for the dialog and clicks or
 * types once it is visible. RecordingDialogs is installed with Dialogs::setInstance to record save
 * requests and script what the user picks, and is removed again at the end of that test.
 */
#include "shell_fixture.h"

#include "common/await_task.h"
#include "l10n/s.h"
#include "platform/dialogs.h"
#include "presentation/language_service.h"
#include "widgets/dialogs.h"
#include "widgets/end_ellipsis_text.h"
#include "widgets/halvora_progress_indicator.h"
#include "widgets/license_viewer.h"
#include "widgets/pdf_preview_modal.h"

#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTimer>

namespace {

// Presses the named button of the named dialog as soon as it is shown.
void pressWhenShown(QWidget &window, const QString &dialogName, const QString &buttonName,
                    QSize *seenSize = nullptr, QString *seenTitle = nullptr) {
    // The timer is parented to the window so it is freed with it even if the dialog never appears.
    auto *timer = new QTimer(&window);
    timer->setInterval(5);
    QObject::connect(
        timer, &QTimer::timeout, [&window, timer, dialogName, buttonName, seenSize, seenTitle] {
            auto *dialog = window.findChild<QDialog *>(dialogName);
            if (!dialog || !dialog->isVisible()) {
                return;
            }
            // The timer is stopped before the click, so a dialog reopened later is not answered by
            // this timer again.
            timer->stop();
            timer->deleteLater();
            // Size and title are read before the click, because the click may close and destroy
            // the dialog.
            if (seenSize) {
                *seenSize = dialog->size();
            }
            if (seenTitle) {
                *seenTitle = dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text();
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>(buttonName), Qt::LeftButton);
        });
    timer->start();
}

QByteArray onePagePdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("Certificate"));
    // Ending the painter finishes the PDF in the buffer, so the returned bytes hold a complete
    // one-page document.
    painter.end();
    return bytes;
}

// Every call completes at once with a fixed answer. Only saveBytes records anything: the proposed
// name, the MIME type, and the path the user "chose".
class RecordingDialogs : public Dialogs {
public:
    QString savedName, savedMime;
    // Where the user saves in the dialog; absent cancels it.
    std::optional<QString> chosen = QStringLiteral("/tmp/certificate.pdf");
    QCoro::Task<> showOk(QString, QString, QString) override { co_return; }
    QCoro::Task<bool> confirm(QString, QString, QString, QString) override { co_return true; }
    QCoro::Task<QStringList> pickFiles(QString) override { co_return QStringList(); }
    QCoro::Task<std::optional<QString>> pickFolder(QString) override { co_return std::nullopt; }
    // Returning chosen lets each test decide between a save to a given path and a cancelled save
    // (nullopt).
    QCoro::Task<std::optional<QString>> saveBytes(QByteArray, QString name, QString mime) override {
        savedName = name;
        savedMime = mime;
        co_return chosen;
    }
};

} // namespace

TEST_F(ShellFixture, ConfirmationDialogAnswersPerButton) {
    go(QStringLiteral("/dashboard"));
    const struct {
        const char *button;
        bool result;
    } cases[] = {{"confirmationYesButton", true}, {"confirmationNoButton", false}};
    // The timer is set up before the await, because awaitTask does not return until a button has
    // been pressed.
    for (const auto &c : cases) {
        QSize size;
        QString title;
        pressWhenShown(frame(), QStringLiteral("confirmationDialog"), QString::fromLatin1(c.button),
                       &size, &title);
        const bool answer = awaitTask(showConfirmationDialog(
            frame().rootNavigator(), QStringLiteral("Delete it?"), QStringLiteral("Confirmation"),
            QStringLiteral("Yes"), QStringLiteral("No")));
        EXPECT_EQ(answer, c.result) << c.button;
        EXPECT_EQ(title, QStringLiteral("Confirmation"));
        EXPECT_EQ(size, QSize(400, 240)); // half the width, 0.3 of the height of 800 x 800
        settle();
    }
}

TEST_F(ShellFixture, OkDialogCompletesOnItsButtonAndSizesByContent) {
    go(QStringLiteral("/dashboard"));
    QSize textSize, listSize;
    pressWhenShown(frame(), QStringLiteral("okDialog"), QStringLiteral("okDialogButton"),
                   &textSize);
    awaitTask(showOkDialog(frame().rootNavigator(), QStringLiteral("Thank you for your feedback."),
                           QStringLiteral("Thank you for your feedback."), QStringLiteral("Ok")));
    settle();
    // The text dialog gets the same 400 x 240 as the confirmation on the 800 x 800 window.
    EXPECT_EQ(textSize, QSize(400, 240));

    // Any other content takes 0.8 x 0.6 of the window, without a maximum.
    frame().setMinimumSize(800, 800);
    frame().resize(2000, 1500);
    settle();
    pressWhenShown(frame(), QStringLiteral("okDialog"), QStringLiteral("okDialogButton"),
                   &listSize);
    // Any widget other than a text counts as other content. At 2000 x 1500 it takes 0.8 x 0.6,
    // which is 1600 x 900.
    awaitTask(showOkDialog(frame().rootNavigator(), new QListWidget, QStringLiteral("Tasks"),
                           QStringLiteral("Ok")));
    EXPECT_EQ(listSize, QSize(1600, 900));
    settle();
    // A text on the same large window stays within 800 x 600.
    pressWhenShown(frame(), QStringLiteral("okDialog"), QStringLiteral("okDialogButton"),
                   &textSize);
    awaitTask(showOkDialog(frame().rootNavigator(), QStringLiteral("Short"), QStringLiteral("T"),
                           QStringLiteral("Ok")));
    // Half of 2000 would be 1000 wide, so the width stops at the 800 maximum. The height is 0.3 x
    // 1500 = 450, under 600.
    EXPECT_EQ(textSize, QSize(800, 450));
}

// Messages that once fell back to English in one language read in that language now.
TEST_F(ShellFixture, FormerLanguageGapsReadInTheLanguageInDialogs) {
    go(QStringLiteral("/dashboard"));
    const struct {
        const char *language;
        // The title is a catalogue function, so it is read after the language is set, not when the
        // table is built.
        QString (*title)();
        const char *expectedTitle;
        const char *expectedButton;
    } cases[] = {{"hu", &S::labelconfirmDeleteTitle, "Megerősítés", "Igen"},
                 {"es", &S::labelDownload, "Descargar", "Sí"}};
    for (const auto &c : cases) {
        ServiceRegistry::instance().get<LanguageService>().setLanguage(c.language);
        QString title;
        QString button;
        auto *timer = new QTimer(&frame());
        timer->setInterval(5);
        // Both the title and the button text are read while the dialog is open, then Yes closes
        // it.
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto *dialog = frame().findChild<QDialog *>(QStringLiteral("confirmationDialog"));
            if (!dialog || !dialog->isVisible()) {
                return;
            }
            timer->deleteLater();
            timer->stop();
            title = dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text();
            auto *yes = dialog->findChild<QPushButton *>(QStringLiteral("confirmationYesButton"));
            button = yes->text();
            QTest::mouseClick(yes, Qt::LeftButton);
        });
        timer->start();
        awaitTask(showConfirmationDialog(frame().rootNavigator(), QStringLiteral("?"), c.title(),
                                         S::labelYes(), S::labelNo()));
        EXPECT_EQ(title, QString::fromUtf8(c.expectedTitle)) << c.language;
        EXPECT_EQ(button, QString::fromUtf8(c.expectedButton)) << c.language;
        settle();
    }
}

TEST_F(ShellFixture, LicenseViewerShowsRevisionBodyAndSignature) {
    go(QStringLiteral("/dashboard"));
    // Signed at a given time, the viewer shows the revision and the time to the minute; the
    // seconds are dropped.
    LicenseViewer viewer(frame().rootNavigator(), QStringLiteral("Terms"), QStringLiteral("3"),
                         QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), QStringLiteral("Body text"));
    EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), "Terms");
    EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("licenseRevision"))->text(),
              QStringLiteral("Revision: 3"));
    EXPECT_EQ(viewer.findChild<QLabel *>(QStringLiteral("licenseSigned"))->text(),
              QStringLiteral("Signed: 2024-05-06 07:08"));
    EXPECT_EQ(viewer.findChild<QPushButton *>(QStringLiteral("licenseViewerClose"))->text(),
              QStringLiteral("Close"));

    LicenseViewer unsigned_(frame().rootNavigator(), QStringLiteral("Terms"), QStringLiteral("1"),
                            std::nullopt, QStringLiteral("Body"));
    // Without a signature time, the signed line is not created at all.
    EXPECT_EQ(unsigned_.findChild<QLabel *>(QStringLiteral("licenseSigned")), nullptr);
}

TEST_F(ShellFixture, PdfPreviewSaveOnlyWhenAllowedAndConfirmsTheSave) {
    go(QStringLiteral("/dashboard"));
    RecordingDialogs dialogs;
    // From here on, the preview's save goes through the recording object instead of a real file
    // dialog.
    Dialogs::setInstance(&dialogs);
    const QByteArray pdf = onePagePdf();

    // The last argument decides whether saving is allowed. From a card it is not, so there is no
    // save button, yet the document still loads its one page.
    auto *fromCard = new PdfPreviewModal(frame().rootNavigator(), pdf, "report.pdf", false);
    EXPECT_EQ(fromCard->findChild<QPushButton *>(QStringLiteral("pdfSaveButton")), nullptr);
    EXPECT_EQ(fromCard->document()->pageCount(), 1);
    fromCard->close();

    auto *certificate = new PdfPreviewModal(frame().rootNavigator(), pdf, "certificate.pdf", true);
    certificate->open();
    settle();
    auto *save = certificate->findChild<QPushButton *>(QStringLiteral("pdfSaveButton"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs.savedName, QStringLiteral("certificate.pdf"));
    EXPECT_EQ(dialogs.savedMime, QStringLiteral("application/pdf"));
    auto *snack = frame().findChild<QLabel *>(QStringLiteral("snackBar"));
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), QStringLiteral("PDF saved as certificate.pdf"));
    // The snackbar is deleted so the next findChild finds the new notice, not this one.
    delete snack;

    // The notice names the file the user chose, not the one proposed.
    dialogs.chosen = QStringLiteral("/tmp/Title deed of the harbour.pdf");
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    // The proposed name stays the same; only the path returned by the dialog changes.
    EXPECT_EQ(dialogs.savedName, QStringLiteral("certificate.pdf"));
    snack = frame().findChild<QLabel *>(QStringLiteral("snackBar"));
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), QStringLiteral("PDF saved as Title deed of the harbour.pdf"));
    delete snack;

    // A cancelled save claims nothing.
    dialogs.chosen.reset();
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    EXPECT_EQ(frame().findChild<QLabel *>(QStringLiteral("snackBar")), nullptr);
    certificate->close();
    // Removed before dialogs goes out of scope, so nothing keeps pointing at the stack object.
    Dialogs::setInstance(nullptr);
}

TEST(EndEllipsisTextTest, KeepsTheEndOfLongValues) {
    // Cases: exactly at the limit is shown whole, one character over keeps the last 20 after
    // "...", and empty stays empty. With limit 4, "report-2024.pdf" keeps ".pdf", giving
    // "....pdf".
    const struct {
        QString text;
        int limit;
        QString shown;
    } cases[] = {
        {QString(20, QLatin1Char('a')), 20, QString(20, QLatin1Char('a'))},
        {QStringLiteral("b") + QString(20, QLatin1Char('a')), 20,
         QStringLiteral("...") + QString(20, QLatin1Char('a'))},
        {QString(), 20, QString()},
        {QStringLiteral("report-2024.pdf"), 4, QStringLiteral("....pdf")},
    };
    for (const auto &c : cases) {
        EndEllipsisText label(c.text, c.limit);
        EXPECT_EQ(label.text(), c.shown) << c.text.toStdString();
        EXPECT_FALSE(label.wordWrap());
    }
    // A name that looks like markup is shown as written, in the label and its tooltip.
    EndEllipsisText markup(QStringLiteral("<b>x</b> & y"), 40);
    EXPECT_EQ(markup.textFormat(), Qt::PlainText);
    // The tooltip escapes the markup characters, so it also shows the name as written rather than
    // as bold text.
    EXPECT_EQ(markup.toolTip(), QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; y"));
}

TEST(ProgressIndicatorTest, AnimatedLogoLoadsAndPlays) {
    HalvoraProgressIndicator indicator(50);
    ASSERT_TRUE(indicator.renderer()->isValid());
    EXPECT_TRUE(indicator.renderer()->animated());
    // The size given at construction becomes both the logo size and the minimum size.
    EXPECT_EQ(indicator.logoSize(), 50);
    EXPECT_EQ(indicator.minimumSize(), QSize(50, 50));
}

// A question about giving something up starts on its safe answer: Enter answers "No".
TEST_F(ShellFixture, ConfirmationDialogStartsOnItsSafeAnswer) {
    go(QStringLiteral("/dashboard"));
    auto *timer = new QTimer(&frame());
    timer->setInterval(5);
    QString defaultButton, focused;
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto *dialog = frame().findChild<QDialog *>(QStringLiteral("confirmationDialog"));
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        // Records which button is the default and which has focus at the moment the dialog
        // appears, before any key is pressed.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isDefault())
                defaultButton = button->objectName();
        focused =
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // Return goes to whatever has focus, so the answer shows what a user pressing Enter
        // straight away would get.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    timer->start();
    const bool answer = awaitTask(showConfirmationDialog(
        frame().rootNavigator(), QStringLiteral("Delete 'Quarterly Report Q3'?"),
        QStringLiteral("Confirmation"), QStringLiteral("Yes"), QStringLiteral("No")));
    EXPECT_FALSE(answer);
    EXPECT_EQ(defaultButton, QStringLiteral("confirmationNoButton"));
    EXPECT_EQ(focused, QStringLiteral("confirmationNoButton"));
}

// Every dialog over the window dims all of it, drawer and header included, and only while it
// is open; a pop-up menu does not.
TEST_F(ShellFixture, ModalDialogsDimTheWholeWindow) {
    go(QStringLiteral("/dashboard"));
    // The scrim exists before any dialog opens but stays hidden.
    QWidget *scrim = frame().findChild<QWidget *>(QStringLiteral("modalScrim"));
    ASSERT_NE(scrim, nullptr);
    EXPECT_FALSE(scrim->isVisible());
    bool dimmed = false;
    QRect covered;
    auto *timer = new QTimer(&frame());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto *dialog = frame().findChild<QDialog *>(QStringLiteral("okDialog"));
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        dimmed = scrim->isVisible();
        // The scrim's rectangle must equal the whole frame, drawer and header included.
        covered = scrim->geometry();
        // The dimmed window's middle is dark: the dashboard's light surface shows through at
        // less than two thirds of its brightness.
        const QImage picture = frame().grab().toImage();
        // Grabbing the frame while the dialog is open samples the dimmed picture. The centre pixel
        // of the light dashboard must fall below 0.66 lightness.
        const QColor middle = picture.pixelColor(picture.rect().center());
        EXPECT_LT(middle.lightnessF(), 0.66);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okDialogButton")),
                          Qt::LeftButton);
    });
    timer->start();
    awaitTask(showOkDialog(frame().rootNavigator(), QStringLiteral("Saved."),
                           QStringLiteral("Success"), QStringLiteral("Ok")));
    settle();
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(covered, frame().rect());
    // After the dialog closes, the scrim must be hidden again.
    EXPECT_FALSE(scrim->isVisible());
}
