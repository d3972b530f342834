// What the user reads of an error: the catalogue text it carries, put into words in the language
// in force when it is shown, while what() keeps the English text form of the log.
#include "common/await_task.h"
#include "exceptions/api_service_exception.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"
#include "exceptions/operation_cancelled.h"
#include "exceptions/record_field_error.h"
#include "format/nolt_inspector.h"
#include "l10n/app_localization_delegate.h"
#include "l10n/error_texts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Every test picks its language explicitly, and TearDown loads English again, so a test that ends
// on Spanish or Hungarian cannot leak its language into the next test.
class UserTextTest : public ::testing::Test {
protected:
    void TearDown() override { AppLocalizationDelegate::load(QStringLiteral("en")); }

    // Loading a language changes how every UserText reads from then on. The language must
    // therefore be chosen before toString() is called, not before the text is built.
    static void language(const char *code) {
        AppLocalizationDelegate::load(QString::fromLatin1(code));
    }
};

// Wrapping the error in an exception_ptr sends it down the same userErrorText path that a caught
// exception takes. Typed errors and caught ones are then put into words in one place.
template <typename E> UserText userTextOf(const E &error) {
    return userErrorText(std::make_exception_ptr(error));
}

} // namespace

// The text is built once, under English, and then read under three languages. toString() puts it
// into words anew each time, so the catalogue entry and its arguments are what the object keeps.
// The argument "Permission denied" stays English in every language, and Hungarian moves it into
// parentheses.
TEST_F(UserTextTest, ATextKeptFromBeforeASwitchReadsInTheNewLanguage) {
    language("en");
    const UserText text = ErrorTexts::cannotOpenFile(QStringLiteral("/data/a.nolt"),
                                                     QStringLiteral("Permission denied"));
    EXPECT_EQ(text.toString(),
              QStringLiteral("Cannot open the file /data/a.nolt: Permission denied"));
    language("es");
    EXPECT_EQ(text.toString(),
              QStringLiteral("No se puede abrir el archivo /data/a.nolt: Permission denied"));
    language("hu");
    EXPECT_EQ(text.toString(),
              QStringLiteral("Nem nyitható meg a fájl: /data/a.nolt (Permission denied)"));
}

TEST_F(UserTextTest, ArgumentsAreTakenAsTheyAre) {
    language("en");
    // A path holding "%2" or "%n" is not read as a place for another argument or a count.
    EXPECT_EQ(ErrorTexts::cannotWriteFile(QStringLiteral("/tmp/%2 %n.nolt"), QStringLiteral("full"))
                  .toString(),
              QStringLiteral("Cannot write the file /tmp/%2 %n.nolt: full"));
    // A UserText made from plain text is shown as given, so its "%1" is never filled in.
    EXPECT_EQ(UserText(QStringLiteral("as %1 is")).toString(), QStringLiteral("as %1 is"));
    // A default UserText is empty, while the cancelled entry, which takes no arguments, still has
    // words.
    EXPECT_TRUE(UserText().isEmpty());
    EXPECT_FALSE(ErrorTexts::cancelled().isEmpty());
    // Equality looks at the catalogue entry and its arguments. The same entry with the same
    // argument is equal; a different argument is not. Plain text equal to the argument is still
    // not equal to the catalogue text.
    EXPECT_EQ(ErrorTexts::noSuchFile(QStringLiteral("a")),
              ErrorTexts::noSuchFile(QStringLiteral("a")));
    EXPECT_NE(ErrorTexts::noSuchFile(QStringLiteral("a")),
              ErrorTexts::noSuchFile(QStringLiteral("b")));
    EXPECT_NE(ErrorTexts::noSuchFile(QStringLiteral("a")), UserText(QStringLiteral("a")));
}

// The exception carries a status, the answer's body, an English log message and the text of the
// action that failed. what() joins the message, the status and the body. The user's text joins the
// action with a sentence giving the status.
TEST_F(UserTextTest, ARefusedCallNamesWhatFailedAndTheStatus) {
    const ApiServiceException refused(500, QStringLiteral("{\"error\":\"down\"}"),
                                      QStringLiteral("Failed to fetch events"),
                                      ErrorTexts::actionLoadEvents());
    // The log's text form is unchanged.
    EXPECT_STREQ(refused.what(), "ApiServiceException: Failed to fetch events. Failed with status "
                                 "code 500. Body {\"error\":\"down\"}");
    language("en");
    EXPECT_EQ(userTextOf(refused).toString(),
              QStringLiteral("Could not load the events. The server answered with status 500."));
    language("es");
    EXPECT_EQ(userTextOf(refused).toString(),
              QStringLiteral("No se pudieron cargar los eventos. El servidor respondió con el "
                             "código de estado 500."));
    language("hu");
    EXPECT_EQ(userTextOf(refused).toString(),
              QStringLiteral("Nem sikerült betölteni az eseményeket. A szerver a következő "
                             "állapotkóddal válaszolt: 500."));

    // Without an answer (status 0) the failure is the whole text; without one, the status.
    language("en");
    // Here the whole user text is the downloadFailed entry, with a requestFailed entry nested as
    // its argument; both entries are put into words in the current language.
    const ApiServiceException noAnswer(
        0, QStringLiteral("Request failed: refused"), QStringLiteral("Failed to download nolt"),
        ErrorTexts::downloadFailed(ErrorTexts::requestFailed(QStringLiteral("refused"))));
    EXPECT_EQ(userTextOf(noAnswer).toString(),
              QStringLiteral("The NOLT could not be downloaded: The server could not be reached: "
                             "refused"));
    // With no action text given, only the status sentence is left.
    EXPECT_EQ(userTextOf(ApiServiceException(404, {}, QStringLiteral("x"))).toString(),
              QStringLiteral("The server answered with status 404."));
}

// Under Spanish, each kind of error maps to a text. A carried catalogue text is used as it is.
// Errors without one get a generic "unexpected error" sentence around their English message or
// what(). A thrown non-exception (an int) gets a fixed sentence without detail. Some error types
// have their own entry, whatever message they were built with.
TEST_F(UserTextTest, EveryKindOfErrorHasAText) {
    language("es");
    const struct {
        const char *name;
        std::exception_ptr error;
        QString shown;
    } cases[] = {
        {"a catalogue text",
         std::make_exception_ptr(
             FileSystemError(QStringLiteral("Cannot create folder /x"),
                             ErrorTexts::cannotCreateFolder(QStringLiteral("/x")))),
         QStringLiteral("No se puede crear la carpeta /x")},
        {"an error raised without one",
         std::make_exception_ptr(GeneralError(QStringLiteral("Could not create a worker"))),
         QStringLiteral("Se ha producido un error inesperado: Could not create a worker")},
        {"another library's error", std::make_exception_ptr(std::runtime_error("bad_alloc")),
         QStringLiteral("Se ha producido un error inesperado: bad_alloc")},
        {"not an exception", std::make_exception_ptr(42),
         QStringLiteral("Lo sentimos mucho. Se ha producido un problema")},
        {"a corrupted Nolt", std::make_exception_ptr(FileCorruptedException(QStringLiteral("x"))),
         QStringLiteral("El archivo NOLT no es válido o está dañado")},
        {"a cancelled job", std::make_exception_ptr(OperationCancelled()),
         QStringLiteral("Cancelado")},
        {"an unreadable answer",
         std::make_exception_ptr(RecordFieldError(QStringLiteral("GetNoltDto"),
                                                  QStringLiteral("name"), QStringLiteral("x"))),
         QStringLiteral("No se pudo leer la respuesta del servidor")},
    };
    // Each case is streamed with its name, so a failing row can be told apart from the others.
    for (const auto &c : cases)
        EXPECT_EQ(userErrorText(c.error).toString(), c.shown) << c.name;
}

// The error is cloned and raised again before the language is switched to Hungarian. The rethrown
// copy then reads in Hungarian, which shows that the copy keeps the catalogue entry and argument
// rather than words fixed at cloning. what() stays the English log text.
TEST_F(UserTextTest, TheTextCrossesThreadsWithTheError) {
    // Errors of workers are cloned and raised again elsewhere (QException).
    const FileSystemError original(QStringLiteral("No such file: /x"),
                                   ErrorTexts::noSuchFile(QStringLiteral("/x")));
    const std::unique_ptr<HalvoraException> copy(original.clone());
    language("hu");
    try {
        copy->raise();
        // raise() must throw; reaching this line counts as a failure.
        FAIL() << "raise() returned";
    } catch (const FileSystemError &raised) {
        EXPECT_EQ(raised.userText().toString(), QStringLiteral("A fájl nem létezik: /x"));
        EXPECT_STREQ(raised.what(), "No such file: /x");
    }
}

TEST_F(UserTextTest, AnUnreadableNoltReadsInTheUsersLanguage) {
    // From the place the error is raised: the header reader of a file that is not there.
    QTemporaryDir dir;
    // The file name lies in a fresh temporary folder, so it does not exist.
    const QString missing = dir.filePath(QStringLiteral("missing.nolt"));
    std::exception_ptr error;
    try {
        // awaitTask runs the coroutine to its end and rethrows what it raised, so the catch block
        // sees the reader's own exception.
        awaitTask(NoltInspector::fromFile(missing));
    } catch (...) {
        error = std::current_exception();
    }
    ASSERT_TRUE(error);
    // The checks end at the colon because the reason that follows comes from the file system and
    // can differ between systems. The log text is English, and the user's text names the path in
    // Spanish.
    EXPECT_TRUE(errorText(error).startsWith(QStringLiteral("Error reading NOLT header file: ")));
    language("es");
    EXPECT_TRUE(userErrorText(error).toString().startsWith(
        QStringLiteral("No se puede abrir el archivo ") + missing + QStringLiteral(": ")))
        << userErrorText(error).toString().toStdString();

    // A file that is not a Nolt at all.
    QFile notNolt(dir.filePath(QStringLiteral("short.nolt")));
    // Ten bytes are written, which the header reader refuses as not a NOLT rather than as a file
    // it cannot open.
    ASSERT_TRUE(notNolt.open(QIODevice::WriteOnly));
    notNolt.write("not a nolt");
    notNolt.close();
    try {
        awaitTask(NoltInspector::fromFile(notNolt.fileName()));
        FAIL() << "a short file was read as a Nolt";
    } catch (...) {
        // The short file gets its own "not a NOLT or damaged header" text, which differs from the
        // open failure above.
        EXPECT_EQ(userErrorText(std::current_exception()).toString(),
                  QStringLiteral("Este archivo no es un NOLT o su encabezado está dañado"));
    }
}
