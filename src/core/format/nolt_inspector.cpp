#include "format/nolt_inspector.h"

#include "exceptions/halvora_exception.h"

#include <QFile>

NoltFileHeader NoltInspector::readHeader(const QString &path) {
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileSystemError(
                QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
        const QByteArray block = file.read(NoltFileHeader::kSize);
        if (block.isNull() && file.error() != QFileDevice::NoError)
            throw FileSystemError(
                QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return NoltFileHeader::parse(block);
    } catch (const std::exception &e) {
        throw GeneralError(QStringLiteral("Error reading NOLT header file: ") +
                           QString::fromUtf8(e.what()));
    }
}

QCoro::Task<NoltFileHeader> NoltInspector::fromFile(QString path) {
    co_return readHeader(path);
}
