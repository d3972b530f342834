#pragma once

#include "widgets/dialogs.h"

#include <QDateTime>
#include <optional>

// A licence shown in a dialog: its title, "Revision: " and the revision, the body,
// and "Signed: " with the time when it was signed; one "Close" button.
class LicenseViewer : public HalvoraDialog {
    Q_OBJECT
public:
    LicenseViewer(QWidget *parent, const QString &title, const QString &revision,
                  std::optional<QDateTime> signedAt, const QString &body);

    static QWidget *buildContent(const QString &revision, std::optional<QDateTime> signedAt,
                                 const QString &body);
};
