#pragma once

#include "models/license_dto.h"

#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;

// Licences as a table: a bold header row, a divider, then one row per licence with (when
// `withCheckBoxes`) a check box, the title as plain text and a "View" button that opens the
// licence viewer. Without licences: "No data available". The rows are made anew only when the
// licences themselves change; their ticks follow the records on every setLicenses.
class LicenseTable : public QWidget {
    Q_OBJECT
public:
    LicenseTable(bool withCheckBoxes, QWidget *parent = nullptr);

    void setLicenses(const QList<LicenseDto> &licenses);
    // Whether a licence's box may be changed (default: none may).
    std::function<bool(const LicenseDto &)> isEditable;
    // Called with the licence and the new tick when the user changes a box.
    std::function<void(const LicenseDto &, bool)> onToggled;

    QList<QCheckBox *> checkBoxes() const { return m_boxes; }
    QWidget *firstControl() const;

    // Opens the licence viewer over `context` (title, revision as text, no signature date).
    static void viewLicense(QWidget *context, const LicenseDto &license);

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void retranslate();

    bool m_withCheckBoxes;
    QList<LicenseDto> m_licenses;
    QGridLayout *m_grid;
    QList<QCheckBox *> m_boxes;
    QList<QLabel *> m_headers;
    QLabel *m_empty = nullptr;
    QList<class QPushButton *> m_viewButtons;
};
