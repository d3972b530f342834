/*
 * Shows the licence step: a scrolling column, at most 800 pixels wide and centred, with a heading
 * and two LicenseTables for the provider's required and optional licences. Only the optional table
 * gets edit and toggle hooks, which defer to the provider's lock rule and its selection toggle.
 * refresh() reloads both tables from the provider, and retranslate() sets the heading texts.
 */
#include "screens/create_nolt/control_step.h"

#include "l10n/s.h"
#include "providers/create_nolt_provider.h"
#include "screens/create_nolt/license_table.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Makes a bold label whose point size is the default size times scale; with 1.3, a 10 pt font
// becomes 13 pt.
QLabel *heading(QWidget *parent, const QString &name, double scale) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

} // namespace

ControlStep::ControlStep(CreateNoltDataProvider &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("controlStep"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // Created without a parent; setWidget at the end hands it to the scroll area.
    auto *inner = new QWidget;
    auto *centre = new QHBoxLayout(inner);
    auto *column = new QWidget(inner);
    column->setMaximumWidth(800);
    centre->addWidget(column, 1, Qt::AlignTop | Qt::AlignHCenter);
    auto *layout = new QVBoxLayout(column);
    m_heading = heading(column, QStringLiteral("licensesHeading"), 1.3);
    m_requiredHeading = heading(column, QStringLiteral("requiredLicensesHeading"), 1.1);
    m_optionalHeading = heading(column, QStringLiteral("optionalLicensesHeading"), 1.1);
    m_required = new LicenseTable(true, column);
    m_required->setObjectName(QStringLiteral("requiredLicenses"));
    m_optional = new LicenseTable(true, column);
    m_optional->setObjectName(QStringLiteral("optionalLicenses"));
    m_optional->isEditable = [this](const LicenseDto &license) {
        return !m_state.isLicenseLocked(license);
    };
    // The table's bool is ignored: the new selection is the inverse of the licence's current
    // isSelected.
    m_optional->onToggled = [this](const LicenseDto &license, bool) {
        m_state.toggleLicenseSelection(license, !license.isSelected);
    };
    layout->addWidget(m_heading);
    layout->addSpacing(8);
    layout->addWidget(m_requiredHeading);
    layout->addWidget(m_required);
    layout->addSpacing(16);
    layout->addWidget(m_optionalHeading);
    layout->addWidget(m_optional);
    layout->addStretch();
    scroll->setWidget(inner);
    retranslate();
    refresh();
}

void ControlStep::refresh() {
    m_required->setLicenses(m_state.requiredLicenses());
    m_optional->setLicenses(m_state.optionalLicenses());
}

QWidget *ControlStep::firstField() const {
    QWidget *first = m_optional->firstControl();
    // Focus prefers the first optional control, and falls back to the required table when the
    // optional table has none.
    return first ? first : m_required->firstControl();
}

void ControlStep::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ControlStep::retranslate() {
    m_heading->setText(S::labelLicenses());
    m_requiredHeading->setText(S::labelRequiredLicenses());
    m_optionalHeading->setText(S::labelOptionalLicenses());
}
