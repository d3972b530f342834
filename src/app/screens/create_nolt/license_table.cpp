/*
 * Shows licences in a grid whose rows are made in rebuild() and kept in m_boxes, m_headers and
 * m_viewButtons, so that retranslate() and setLicenses() can update texts and ticks in place.
 * setLicenses() calls rebuild() only when the licences differ in id, title, revision or body, and
 * otherwise only copies each record's isSelected and editability onto the existing boxes. When the
 * user ticks a box, the current record goes to onToggled, and a "View" press opens viewLicense.
 * Both callbacks run through runGuarded.
 */
#include "screens/create_nolt/license_table.h"

#include "l10n/s.h"
#include "shell/guarded_zone.h"
#include "widgets/layout_helpers.h"
#include "widgets/license_viewer.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Compares only the fields a row shows or is keyed by; isSelected is left out, so a change of tick
// alone does not make the rows anew.
bool sameRows(const QList<LicenseDto> &a, const QList<LicenseDto> &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).licenseId != b.at(i).licenseId || a.at(i).title != b.at(i).title ||
            a.at(i).revision != b.at(i).revision || a.at(i).body != b.at(i).body)
            return false;
    return true;
}

} // namespace

LicenseTable::LicenseTable(bool withCheckBoxes, QWidget *parent)
    : QWidget(parent)
    , m_withCheckBoxes(withCheckBoxes) {
    // The title column stretches: column 1 when the check boxes take column 0, otherwise column 0.
    setObjectName(QStringLiteral("licenseTable"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setColumnStretch(m_withCheckBoxes ? 1 : 0, 1);
    rebuild();
}

// A null context gives the viewer no parent; otherwise it opens over the context's window.
// WA_DeleteOnClose makes the viewer free itself once closed.
void LicenseTable::viewLicense(QWidget *context, const LicenseDto &license) {
    auto *viewer = new LicenseViewer(context ? context->window() : nullptr, license.title,
                                     QString::number(license.revision), std::nullopt, license.body);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->open();
}

void LicenseTable::setLicenses(const QList<LicenseDto> &licenses) {
    // This must be decided before m_licenses is overwritten. For example, the same two licences
    // with only the second newly ticked compare equal, so the loop below just ticks the second
    // box.
    const bool rebuildRows = !sameRows(licenses, m_licenses);
    m_licenses = licenses;
    if (rebuildRows) {
        rebuild();
        return;
    }
    for (qsizetype i = 0; i < m_boxes.size() && i < m_licenses.size(); ++i) {
        // The blocker keeps a tick set by the code from emitting toggled, so onToggled fires only
        // for the user's changes.
        const QSignalBlocker blocker(m_boxes.at(i));
        m_boxes.at(i)->setChecked(m_licenses.at(i).isSelected);
        // An unset isEditable leaves every box disabled.
        m_boxes.at(i)->setEnabled(isEditable && isEditable(m_licenses.at(i)));
    }
}

// Tab order starts at the first box the user may change; without one, at the first "View" button;
// with no licences it is null.
QWidget *LicenseTable::firstControl() const {
    for (QCheckBox *box : m_boxes)
        if (box->isEnabled())
            return box;
    return m_viewButtons.isEmpty() ? nullptr : m_viewButtons.first();
}

// Row 0 holds the headers, row 1 the divider, and the licences start at row 2. With check boxes,
// the title sits in column 1 and the actions in column 2, so the divider and the empty label span
// three columns.
void LicenseTable::rebuild() {
    clearLayout(m_grid);
    m_boxes.clear();
    m_headers.clear();
    m_viewButtons.clear();
    m_empty = nullptr;
    const int titleColumn = m_withCheckBoxes ? 1 : 0;
    const int actionColumn = titleColumn + 1;
    auto *titleHeader = new QLabel(this);
    auto *actionsHeader = new QLabel(this);
    for (QLabel *header : {titleHeader, actionsHeader}) {
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
        m_headers << header;
    }
    m_grid->addWidget(titleHeader, 0, titleColumn);
    m_grid->addWidget(actionsHeader, 0, actionColumn);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    m_grid->addWidget(line, 1, 0, 1, actionColumn + 1);
    if (m_licenses.isEmpty()) {
        m_empty = new QLabel(this);
        m_empty->setObjectName(QStringLiteral("licensesEmpty"));
        m_grid->addWidget(m_empty, 2, 0, 1, actionColumn + 1, Qt::AlignCenter);
    }
    for (qsizetype i = 0; i < m_licenses.size(); ++i) {
        const LicenseDto &license = m_licenses.at(i);
        const int row = int(i) + 2;
        if (m_withCheckBoxes) {
            auto *box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("licenseCheck_") + license.licenseId);
            box->setChecked(license.isSelected);
            box->setEnabled(isEditable && isEditable(license));
            box->setAccessibleName(license.title);
            const QString id = license.licenseId;
            // Looks the licence up by id in m_licenses at the time of the toggle, so the record
            // handed on reflects the latest setLicenses rather than the one the row was built
            // from.
            connect(box, &QCheckBox::toggled, this, [this, id](bool checked) {
                for (const LicenseDto &entry : m_licenses)
                    if (entry.licenseId == id && onToggled) {
                        // The copy keeps the value handed on independent of m_licenses, which
                        // onToggled may replace through setLicenses.
                        const LicenseDto copy = entry;
                        runGuarded([this, copy, checked] { onToggled(copy, checked); });
                        return;
                    }
            });
            m_grid->addWidget(box, row, 0);
            m_boxes << box;
        }
        auto *title = new QLabel(license.title, this);
        title->setTextFormat(Qt::PlainText); // the organisation's own text
        title->setObjectName(QStringLiteral("licenseTitle"));
        title->setWordWrap(true);
        m_grid->addWidget(title, row, titleColumn);
        auto *view = new QPushButton(this);
        view->setProperty("variant", QStringLiteral("text"));
        view->setObjectName(QStringLiteral("licenseView_") + license.licenseId);
        connect(view, &QPushButton::clicked, this,
                [this, license] { runGuarded([this, license] { viewLicense(this, license); }); });
        m_grid->addWidget(view, row, actionColumn, Qt::AlignLeft);
        m_viewButtons << view;
    }
    retranslate();
}

void LicenseTable::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void LicenseTable::retranslate() {
    // The headers are only those made by rebuild; the guard skips them if there are not exactly
    // two.
    if (m_headers.size() == 2) {
        m_headers.at(0)->setText(S::labelTitle());
        m_headers.at(1)->setText(S::labelActions());
    }
    if (m_empty)
        m_empty->setText(S::labelNoDataAvailable());
    for (qsizetype i = 0; i < m_viewButtons.size() && i < m_licenses.size(); ++i) {
        m_viewButtons.at(i)->setText(S::labelView());
        // Each button's accessible name adds the licence title, so the "View" buttons can be told
        // apart.
        m_viewButtons.at(i)->setAccessibleName(S::labelView() + QStringLiteral(" ") +
                                               m_licenses.at(i).title);
    }
}
