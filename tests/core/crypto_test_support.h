/*
 * Shared helpers for the crypto tests: deterministic plaintext generators, a fixed key and IV,
 * small file helpers, one-call wrappers that run ObjectEncryptor and ObjectDecryptor over a whole
 * buffer, and a runner for external command-line tools. Both wrappers use key() and iv(), so
 * output of encryptObject decrypts with decryptObject. Each wrapper gathers the chunks its cipher
 * object passes to the callback into one array.
 */
#pragma once

#include "format/crypto_service.h"
#include "format/object_cipher.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <random>

namespace crypto_test {

// One mebibyte, 1024 × 1024 bytes, used as the default feed size of decryptObject.
constexpr qsizetype kMiB = 1048576;

inline QByteArray pseudoRandom(qsizetype size, unsigned seed = 1) {
    // A fixed seed makes the bytes repeat from run to run: the same size and seed always give the
    // same array. Only the low eight bits of each draw are kept.
    std::mt19937 generator(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(generator() & 0xff);
    return out;
}

// Text that compresses well but not trivially.
inline QByteArray sampleText(qsizetype size) {
    QByteArray out;
    out.reserve(size);
    std::mt19937 generator(7);
    // The index is taken modulo 8, so that count must change along with the list of words.
    static const char *words[] = {"nolt ",   "sealed ", "object ",  "chunk ",
                                  "vector ", "key ",    "digest\n", "file "};
    while (out.size() < size)
        out.append(words[generator() % 8]);
    // The last word appended can overshoot, so the result is cut back to exactly `size` bytes;
    // size 0 gives an empty array.
    out.truncate(size);
    return out;
}

// A constant key of 64 hex digits; the tests rely only on it staying the same.
inline QByteArray key() {
    return QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
}
inline QByteArray iv() {
    return QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
}

// Throws std::runtime_error when the file cannot be opened or fewer bytes than given are written.
inline void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

inline QByteArray readFile(const QString &path) {
    QFile file(path);
    // Unlike writeFile, a failed open does not throw but returns an empty array, so a missing file
    // reads like an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Encrypts with the object form; `chunkSizes` receives the length of every delivered chunk.
inline QByteArray encryptObject(const QByteArray &plaintext,
                                QList<qsizetype> *chunkSizes = nullptr) {
    QByteArray out;
    // Each chunk is appended in delivery order, so `out` holds the whole ciphertext once finish
    // returns.
    ObjectEncryptor encryptor(key(), iv(), [&](const QByteArray &chunk) {
        out.append(chunk);
        if (chunkSizes)
            chunkSizes->append(chunk.size());
    });
    encryptor.update(plaintext);
    encryptor.finish();
    return out;
}

// Decrypts, feeding the ciphertext `feed` bytes at a time.
inline QByteArray decryptObject(const QByteArray &ciphertext, ObjectDecryptor::Options options = {},
                                qsizetype feed = kMiB) {
    QByteArray out;
    ObjectDecryptor decryptor(key(), iv(), options,
                              [&](const QByteArray &chunk) { out.append(chunk); });
    // For example, 2.5 MiB with the default feed gives updates of 1, 1 and 0.5 MiB; empty
    // ciphertext skips the loop and only calls finish.
    for (qsizetype at = 0; at < ciphertext.size(); at += feed)
        decryptor.update(
            QByteArrayView(ciphertext).sliced(at, std::min(feed, ciphertext.size() - at)));
    decryptor.finish();
    return out;
}

inline bool haveTool(const QString &name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Runs a tool with `input` on its standard input; returns its standard output, or a null array
// when it fails.
inline QByteArray runTool(const QString &program, const QStringList &arguments,
                          const QByteArray &input = {}) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start gives a null array, the same as a failing exit.
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Closing standard input gives the tool end of input, so tools that read until it can finish.
    process.closeWriteChannel();
    QByteArray out;
    // Output is drained every 50 ms while waiting, so a tool writing more than the pipe holds is
    // not left blocked.
    while (!process.waitForFinished(50))
        out.append(process.readAllStandardOutput());
    out.append(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    // A successful run with no output returns an empty but non-null array, so isNull tells failure
    // apart from silence.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

} // namespace crypto_test
