#pragma once

#include "models/get_nolt_dto.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// What a Nolt card list is given by its page: the operations its actions call and which
// optional actions its cards offer.
struct NoltCardListConfig {
    // Called with the Nolt id once the edit page of a card has been closed.
    std::function<QCoro::Task<>(QString)> onReload;
    // Called with the Nolt id after the user confirmed the deletion; not awaited.
    std::function<QCoro::Task<>(QString)> onDelete;
    // Optional: called with the Nolt id, the picked file's path, the record's hash and its name.
    std::function<QCoro::Task<>(QString, QString, QString, QString)> onUpload;
    // Called with the Nolt id and name.
    std::function<QCoro::Task<>(QString, QString)> onDownload;
    // Optional: called with the record.
    std::function<QCoro::Task<>(GetNoltDto)> onCertificate;
    // Optional: whether an upload of the Nolt is already under way.
    std::function<bool(QString)> isUploading;
    bool showReports = false;
    bool showEdit = false;
    bool showUpload = false;
    bool showDelete = false;
    bool showCertificate = false;

    // Opens the remembered file of a Nolt (its path).
    std::function<void(QString)> onOpen;
    // Shows a page over the current one with a title; completes when it is closed.
    std::function<QCoro::Task<>(QWidget *, std::function<QString()>)> pushPage;
    // The pages the edit and reports actions push, for a Nolt id.
    std::function<QWidget *(QString)> makeEditPage;
    std::function<QWidget *(QString)> makeReportsPage;
};

// What every card of one build of the list shares: the recently opened index and the feature
// gate, each read once per build.
struct NoltCardContext {
    enum class State { Pending, Ready, Failed };
    State index = State::Pending;
    QHash<QString, QString> localPaths; // Nolt id -> path of its first index entry
    State gate = State::Pending;
    bool transfersAllowed = false; // "download_and_upload_nolt"
};
