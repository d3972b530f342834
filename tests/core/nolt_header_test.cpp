/*
 * Checks the fixed 4096-byte Nolt header in both directions, and the inspector that reads it from
 * disk. toBytes writes compact JSON with its keys in a set order and zero-pads it to the block,
 * shortening only the metadata when the JSON is too long. parse accepts exactly one block and
 * reads it back leniently, or throws a HalvoraException naming the problem. The inspector cases
 * check that fromFile wraps every failure in one prefixed message.
 */
#include "common/await_task.h"
#include "exceptions/halvora_exception.h"
#include "format/nolt_header.h"
#include "format/nolt_inspector.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Pads the JSON out to NoltFileHeader::kSize with the given byte so parse sees a block of the
// right length; callers pass JSON no longer than the block.
QByteArray padded(const QByteArray &json, char fill = '\0') {
    return json + QByteArray(NoltFileHeader::kSize - json.size(), fill);
}

NoltFileHeader sample() {
    NoltFileHeader header;
    header.noltId = QStringLiteral("org-1.0123456789abcdef0123456789abcdef");
    header.serverUrl = QStringLiteral("https://vault.example.org");
    return header;
}

TEST(NoltFileHeaderTest, WritesKeysInOrderCompactAndPadsWithZeros) {
    const QByteArray block = sample().toBytes();
    // magic_number and version hold their defaults because sample sets neither.
    const QByteArray expected =
        R"({"magic_number":"VOLTIX","version":"1.0","metadata":"","nolt_id":"org-1.0123456789abcdef0123456789abcdef","server_url":"https://vault.example.org"})";
    ASSERT_EQ(block.size(), 4096);
    EXPECT_EQ(block.left(expected.size()), expected);
    EXPECT_EQ(block.mid(expected.size()), QByteArray(4096 - expected.size(), '\0'));
    EXPECT_EQ(NoltFileHeader::parse(block), sample());
}

TEST(NoltFileHeaderTest, NonAsciiIsWrittenAsUtf8AndDroppedOnReading) {
    NoltFileHeader header = sample();
    // ü is written as two raw UTF-8 bytes and the tab as the escape \t, which are what the next
    // two checks look for.
    header.metadata = QStringLiteral("Zürich\ttab");
    const QByteArray block = header.toBytes();
    EXPECT_TRUE(block.contains(QStringLiteral("Zürich").toUtf8()));
    EXPECT_TRUE(block.contains(R"(\t)"));
    // The escaped control character survives; the non-ASCII letter does not.
    EXPECT_EQ(NoltFileHeader::parse(block).metadata, QStringLiteral("Zrich\ttab"));
}

TEST(NoltFileHeaderTest, LongMetadataIsCutUntilTheJsonFits) {
    NoltFileHeader header = sample();
    // 5000 characters of metadata alone exceed the block, so toBytes must shorten it while the
    // other fields stay whole.
    header.metadata = QString(5000, QLatin1Char('m'));
    const QByteArray block = header.toBytes();
    ASSERT_EQ(block.size(), 4096);
    EXPECT_EQ(block.back(), '}'); // the longest metadata that fits fills the block exactly
    const NoltFileHeader back = NoltFileHeader::parse(block);
    EXPECT_EQ(back.noltId, header.noltId);
    EXPECT_TRUE(header.metadata.startsWith(back.metadata));

    // Cutting by characters never leaves half a surrogate pair behind.
    header.metadata.clear();
    // Each emoji is a surrogate pair in QString and four bytes in UTF-8, so 2000 of them make 8000
    // bytes, about twice the block.
    for (int i = 0; i < 2000; ++i)
        header.metadata += QString::fromUcs4(U"\U0001F600");
    const QByteArray emoji = header.toBytes();
    // Decodes up to the first zero byte; a full block has none, indexOf answers -1, and left then
    // takes the whole block.
    const QString text = QString::fromUtf8(emoji.left(emoji.indexOf('\0')));
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

TEST(NoltFileHeaderTest, HeaderThatCannotFitIsRefused) {
    NoltFileHeader header = sample();
    // Only metadata is shortened, so a 5000-character server URL cannot be brought under 4096
    // bytes and toBytes throws instead.
    header.serverUrl = QString(5000, QLatin1Char('u'));
    EXPECT_THROW(header.toBytes(), ArgumentError);
}

TEST(NoltFileHeaderTest, JsonOfExactly4096BytesFits) {
    NoltFileHeader header = sample();
    // If the JSON with empty metadata were 150 bytes, 3946 'x' characters would make it exactly
    // 4096, leaving no byte for padding.
    header.metadata = QString(4096 - header.toJsonText().size(), QLatin1Char('x'));
    const QByteArray block = header.toBytes();
    EXPECT_EQ(block.count('\0'), 0);
    EXPECT_EQ(NoltFileHeader::parse(block).metadata, header.metadata);
}

struct ParseCase {
    const char *name;
    QByteArray block;
    const char *expectedError; // nullptr when the block must parse
    const char *expectedNoltId;
    const char *expectedMagic;
};

class NoltFileHeaderParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NoltFileHeaderParseTest, ReadsOrFailsClearly) {
    const ParseCase &c = GetParam();
    if (c.expectedError) {
        try {
            NoltFileHeader::parse(c.block);
            FAIL() << "parsed a bad block";
        } catch (const HalvoraException &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.expectedError)))
                << e.what();
        }
    } else {
        const NoltFileHeader header = NoltFileHeader::parse(c.block);
        EXPECT_EQ(header.noltId, QString::fromUtf8(c.expectedNoltId));
        EXPECT_EQ(header.magicNumber, QString::fromUtf8(c.expectedMagic));
    }
}

// Sizes other than 4096 fail before any JSON is read, and zeros or plain text fail as JSON. A
// wrong type names its field. Missing or null fields fall back to an empty nolt id and the VOLTIX
// magic. Unknown keys, space padding and raw line breaks are accepted, and invalid UTF-8 bytes are
// dropped, so "a\xff\xfeb" reads as "ab". Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(
    Blocks, NoltFileHeaderParseTest,
    ::testing::Values(
        ParseCase{"empty", QByteArray(), "Invalid Header", nullptr, nullptr},
        ParseCase{"short", QByteArray(4095, ' '), "Invalid Header", nullptr, nullptr},
        ParseCase{"long", QByteArray(4097, ' '), "Invalid Header", nullptr, nullptr},
        ParseCase{"zeros", QByteArray(4096, '\0'), "JSON", nullptr, nullptr},
        ParseCase{"notJson", padded("hello"), "JSON", nullptr, nullptr},
        ParseCase{"array", padded("[1,2]"), "not a JSON object", nullptr, nullptr},
        ParseCase{"numberValue", padded(R"({"nolt_id":5})"), "nolt_id", nullptr, nullptr},
        ParseCase{"objectValue", padded(R"({"server_url":{}})"), "server_url", nullptr, nullptr},
        ParseCase{"defaults", padded(R"({"nolt_id":"a.b"})"), nullptr, "a.b", "VOLTIX"},
        ParseCase{"nulls", padded(R"({"magic_number":null,"nolt_id":null})"), nullptr, "",
                  "VOLTIX"},
        ParseCase{"otherMagic", padded(R"({"magic_number":"ZZ","x":[1]})"), nullptr, "", "ZZ"},
        ParseCase{"spacePadded", padded(R"(  {"nolt_id":"s"})", ' '), nullptr, "s", "VOLTIX"},
        ParseCase{"rawLineBreaks", padded("{\n\"nolt_id\":\r\n\"n\"}\n"), nullptr, "n", "VOLTIX"},
        ParseCase{"malformedUtf8",
                  padded("{\"nolt_id\":\"a\xff\xfe"
                         "b\"}"),
                  nullptr, "ab", "VOLTIX"}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

class NoltInspectorTest : public ::testing::Test {
protected:
    // Every call rewrites the same test.nolt, truncating what an earlier call left, and answers
    // its path.
    QString write(const QByteArray &bytes) {
        const QString path = m_dir.filePath(QStringLiteral("test.nolt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Answers the HalvoraException message from reading the header at path, or an empty string
    // when the read succeeds.
    QString errorOf(const QString &path) {
        try {
            awaitTask(NoltInspector::fromFile(path));
        } catch (const HalvoraException &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    QTemporaryDir m_dir;
};

TEST_F(NoltInspectorTest, ReadsHeaderOfFileWithAndWithoutObjects) {
    // A trailing 100 bytes change nothing, since only the first block is read.
    EXPECT_EQ(awaitTask(NoltInspector::fromFile(write(sample().toBytes()))), sample());
    EXPECT_EQ(awaitTask(NoltInspector::fromFile(write(sample().toBytes() + QByteArray(100, 'x')))),
              sample());
}

TEST_F(NoltInspectorTest, EveryFailureIsWrapped) {
    // Each message is the fixed prefix followed by the underlying error: the size check for an
    // empty or 100-byte file, the open failure for a missing file, and the header's own type error
    // for a boolean nolt_id.
    EXPECT_EQ(errorOf(write(QByteArray())),
              QStringLiteral("Error reading NOLT header file: Invalid Header"));
    EXPECT_EQ(errorOf(write(sample().toBytes().left(100))),
              QStringLiteral("Error reading NOLT header file: Invalid Header"));
    EXPECT_TRUE(errorOf(m_dir.filePath(QStringLiteral("missing.nolt")))
                    .startsWith(QStringLiteral("Error reading NOLT header file: Cannot open")));
    EXPECT_TRUE(errorOf(write(padded("{\"nolt_id\":true}")))
                    .startsWith(QStringLiteral("Error reading NOLT header file: NoltFileHeader")));
}

} // namespace
