/*
 * Builds the licence table as one vertical column: a header row, a divider, one row per licence,
 * then an optional "Sign all" button. Each row's buttons hold their own copy of the licence and
 * forward it to the matching callback in Actions. After the rows exist, the buttons are polished
 * and measured, and the widest View-plus-Sign pair fixes the width of the "Actions" heading and of
 * every row's button box, so the columns line up.
 */
#include "screens/open_nolt/signing_license_table.h"

#include "l10n/s.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shared by the "Signed" heading and each row's check box, so the marks sit under their heading.
constexpr int kSignedColumn = 80;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 40;
constexpr int kActionSpacing = 12;

QPushButton *tonalButton(const QString &objectName, const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("tonal"));
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    // Buttons made here are autoDefault, so the focused one also answers Enter.
    button->setAutoDefault(true); // Enter presses the focused button
    return button;
}

// The three columns of a row: the signed mark, the title (stretching) and the actions.
QHBoxLayout *rowLayout(QWidget *row) {
    auto *layout = new QHBoxLayout(row);
    // Header and rows use the same margins and spacing, which keeps their columns aligned.
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    return layout;
}

QLabel *headerLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

SigningLicenseTable::SigningLicenseTable(const QList<GetNoltLicenseDto> &licences, Actions actions,
                                         QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("licenseTable"));
    setMaximumWidth(kMaxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("licenseHeaderRow"));
    QHBoxLayout *headerLayout = rowLayout(header);
    QLabel *signedHeader = headerLabel(S::labelSigned(), header);
    signedHeader->setFixedWidth(kSignedColumn);
    headerLayout->addWidget(signedHeader);
    headerLayout->addWidget(headerLabel(S::labelTitle(), header), 1);
    QLabel *actionsHeader = headerLabel(S::labelActions(), header);
    headerLayout->addWidget(actionsHeader);
    column->addWidget(header);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    QList<QWidget *> actionBoxes;
    QList<QPushButton *> actionButtons;
    // With no licences the label replaces the rows; the loop below adds nothing, actionsWidth
    // stays 0 so the heading keeps its natural width, and all_of on an empty list is true, so no
    // "Sign all" appears.
    if (licences.isEmpty()) {
        auto *none = new QLabel(S::labelNoDataAvailable(), this);
        none->setObjectName(QStringLiteral("licenseNoData"));
        none->setContentsMargins(0, 12, 0, 12);
        column->addWidget(none);
    }
    for (const GetNoltLicenseDto &licence : licences) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("licenseRow"));
        row->setProperty("licenseId", licence.license.licenseId);
        QHBoxLayout *layout = rowLayout(row);
        auto *mark = new QCheckBox(row);
        mark->setObjectName(QStringLiteral("licenseSignedBox"));
        mark->setChecked(licence.isSigned);
        // Shows the state only: neither the mouse nor the keyboard can change it.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->setFocusPolicy(Qt::NoFocus);
        mark->setAccessibleName(S::labelSigned() + QStringLiteral(": ") + licence.license.title);
        mark->setFixedWidth(kSignedColumn);
        layout->addWidget(mark);
        auto *title = new QLabel(licence.license.title, row);
        title->setObjectName(QStringLiteral("licenseTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        layout->addWidget(title, 1);
        // The two buttons share a box as wide as the "Actions" heading above them.
        auto *buttons = new QWidget(row);
        buttons->setObjectName(QStringLiteral("licenseActions"));
        buttons->setProperty("licenseId", licence.license.licenseId);
        auto *buttonsLayout = new QHBoxLayout(buttons);
        buttonsLayout->setContentsMargins(0, 0, 0, 0);
        buttonsLayout->setSpacing(kActionSpacing);
        QPushButton *view =
            tonalButton(QStringLiteral("licenseViewButton"), S::labelView(), buttons);
        view->setAccessibleName(S::labelView() + QStringLiteral(": ") + licence.license.title);
        QPushButton *sign =
            tonalButton(QStringLiteral("licenseSignButton"), S::labelSignLicense(), buttons);
        sign->setAccessibleName(S::labelSignLicense() + QStringLiteral(": ") +
                                licence.license.title);
        // Once signed, the licence can still be viewed but not signed again.
        sign->setEnabled(!licence.isSigned);
        buttonsLayout->addWidget(view);
        buttonsLayout->addWidget(sign);
        layout->addWidget(buttons);
        actionBoxes.append(buttons);
        // Buttons are appended in pairs, view then sign, so in the measuring loop index i and i +
        // 1 always belong to the same row.
        actionButtons << view << sign;
        // The lambdas below own this copy, which outlives the caller's list.
        const GetNoltLicenseDto copy = licence;
        connect(view, &QPushButton::clicked, this, [view = actions.view, copy] { view(copy); });
        connect(sign, &QPushButton::clicked, this, [sign = actions.sign, copy] { sign(copy); });
        column->addWidget(row);
    }

    // The style sheet decides the buttons' widths (its padding, the language's words): the
    // heading takes the width of a row's pair, so that it stands over them in every language.
    int actionsWidth = 0;
    // Example: hints of 130 for View and 150 for Sign give 130 + 12 + 150 = 292, and the largest
    // such sum over all rows is kept.
    for (qsizetype i = 0; i + 1 < actionButtons.size(); i += 2) {
        // Polishing applies the style sheet first, so sizeHint includes its padding and font.
        actionButtons[i]->ensurePolished();
        actionButtons[i + 1]->ensurePolished();
        actionsWidth =
            std::max(actionsWidth, actionButtons[i]->sizeHint().width() + kActionSpacing +
                                       actionButtons[i + 1]->sizeHint().width());
    }
    // Only rows set a width; with none, the heading is left as laid out.
    if (actionsWidth > 0) {
        actionsHeader->setFixedWidth(actionsWidth);
        for (QWidget *box : std::as_const(actionBoxes))
            box->setFixedWidth(actionsWidth);
    }

    const bool allSigned = std::all_of(licences.cbegin(), licences.cend(),
                                       [](const GetNoltLicenseDto &l) { return l.isSigned; });
    if (!allSigned) {
        auto *signAll = tonalButton(QStringLiteral("signAllButton"), S::labelSignAll(), this);
        // The lambda holds its own copy of the signAll callback.
        connect(signAll, &QPushButton::clicked, this, [run = actions.signAll] { run(); });
        column->addSpacing(8);
        column->addWidget(signAll, 0, Qt::AlignRight);
    }
}
