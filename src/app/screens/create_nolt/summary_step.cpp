/*
 * Assembles the read-only summary page inside a scroll area that never scrolls sideways: an
 * information form, a licence table, a totals line, a file card list and a people list, all
 * reading the shared CreateNoltDataProvider. refresh() copies the provider's current values into
 * each part, so it must run after the wizard state changes for the page to show them.
 * retranslate() only resets the headings, the empty-people text and the totals line. The card
 * list's height follows its content, clamped between two constants, both on refresh() and whenever
 * the list reports a new content height.
 */
#include "screens/create_nolt/summary_step.h"

#include "l10n/s.h"
#include "presentation/format_bytes.h"
#include "providers/create_nolt_provider.h"
#include "screens/create_nolt/license_table.h"
#include "screens/create_nolt/nolt_info_form.h"
#include "screens/create_nolt/people_list.h"
#include "widgets/file_card_list.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Upper bound of the card list's height, also the height used when cards are prepared ahead of
// showing.
constexpr int kCardListHeight = 420;
// Lower bound, so an empty card list still keeps some room on the page.
constexpr int kEmptyListHeight = 80;

QLabel *heading(QWidget *parent, const QString &name) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    // Headings are 1.3 times the label's default point size.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

} // namespace

SummaryStep::SummaryStep(CreateNoltDataProvider &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("summaryStep"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("summaryScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The summary fits its width: long texts wrap, the cards share the row.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    // The inner widget has no parent here; setWidget() below gives it to the scroll area.
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);

    m_info = new NoltInfoForm(inner);
    layout->addWidget(m_info);
    layout->addSpacing(16);
    m_licensesHeading = heading(inner, QStringLiteral("summaryLicensesHeading"));
    layout->addWidget(m_licensesHeading);
    m_licenses = new LicenseTable(false, inner);
    m_licenses->setObjectName(QStringLiteral("summaryLicenses"));
    m_licenses->setMaximumWidth(800);
    layout->addWidget(m_licenses);
    layout->addSpacing(16);
    m_contentHeading = heading(inner, QStringLiteral("summaryContentHeading"));
    layout->addWidget(m_contentHeading);
    m_totals = new QLabel(inner);
    m_totals->setObjectName(QStringLiteral("summaryTotals"));
    layout->addWidget(m_totals);
    m_cards = new FileCardList(inner);
    m_cards->setObjectName(QStringLiteral("summaryFileCards"));
    // The cards can be viewed but not changed, deleted or acted on; owner options are still shown.
    FileCardOptions options;
    options.readOnly = true;
    options.showOwnerOptions = true;
    options.allowDelete = false;
    options.hideActions = true;
    m_cards->setOptions(options);
    // Handlers that do nothing: nothing on this page reacts to card changes or busy states.
    m_cards->onChanged = [] {
    };
    // Thumbnail requests are passed on to the provider, which holds the file list.
    m_cards->onGenerateThumbnail = [this](const FileModel &file) {
        m_state.setFileThumbnail(file);
    };
    m_cards->onBusy = [](const FileModel &, bool) {
    };
    m_cards->setFiles(&m_state.files());
    // As tall as its rows of cards, up to a screenful, so no gap stands before "People".
    connect(m_cards, &FileCardList::contentHeightChanged, this, [this](int height) {
        // E.g. a content height of 1000 gives 420, 30 gives 80 and 300 stays 300.
        m_cards->setFixedHeight(std::clamp(height, kEmptyListHeight, kCardListHeight));
    });
    layout->addWidget(m_cards);
    layout->addSpacing(16);
    m_peopleHeading = heading(inner, QStringLiteral("summaryPeopleHeading"));
    layout->addWidget(m_peopleHeading);
    m_people = new PeopleList(false, inner);
    m_people->setObjectName(QStringLiteral("summaryPeople"));
    m_people->setMaximumWidth(800);
    m_people->setPeople(&m_state.people());
    layout->addWidget(m_people);
    m_noPeople = new QLabel(inner);
    m_noPeople->setObjectName(QStringLiteral("summaryNoPeople"));
    layout->addWidget(m_noPeople);
    layout->addStretch();
    scroll->setWidget(inner);
    retranslate();
    refresh();
}

QWidget *SummaryStep::firstField() const {
    // Focus starts at the licence table, the first control that takes focus, rather than the
    // information form.
    return m_licenses->firstControl();
}

void SummaryStep::prepareCards(QSize size) {
    // Only the width of the given area is kept; the height becomes kCardListHeight, e.g. 1200 ×
    // 900 becomes 1200 × 420.
    m_cards->prepareCards(QSize(size.width(), kCardListHeight));
}

void SummaryStep::refresh() {
    NoltInfoForm::Values values;
    values.title = m_state.title();
    values.description = m_state.description();
    values.author = m_state.author();
    values.namePublic = m_state.namePublic();
    values.descriptionPublic = m_state.descriptionPublic();
    values.showVisibility = true;
    m_info->setValues(values);

    // Required licences always come first, followed by only those optional licences that were
    // selected.
    QList<LicenseDto> selected;
    for (const LicenseDto &license : m_state.requiredLicenses())
        selected << license;
    for (const LicenseDto &license : m_state.optionalLicenses())
        if (license.isSelected)
            selected << license;
    m_licenses->setLicenses(selected);

    // The Nolt is set before the cards are refreshed; the height is taken at once from the current
    // content and then readjusted through the contentHeightChanged connection.
    m_cards->setNolt(m_state.noltId(), m_state.outputPath());
    m_cards->setFixedHeight(
        std::clamp(m_cards->contentHeight(), kEmptyListHeight, kCardListHeight));
    m_cards->refresh();
    showTotals();

    // An empty people list is hidden and replaced by the "no data" label; only a visible list is
    // rebuilt.
    const bool noPeople = m_state.people().isEmpty();
    m_people->setVisible(!noPeople);
    if (!noPeople)
        m_people->refresh();
    m_noPeople->setVisible(noPeople);
}

void SummaryStep::showTotals() {
    qint64 total = 0;
    // Sizes are summed in 64 bits so many large files do not overflow.
    for (const FileModel &file : m_state.files())
        total += file.size;
    m_totals->setText(S::labelFilesTotal(int(m_state.files().size()), formatBytes(total)));
}

void SummaryStep::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SummaryStep::retranslate() {
    m_licensesHeading->setText(S::labelLicenses());
    m_contentHeading->setText(S::labelContent());
    m_peopleHeading->setText(S::labelPeople());
    m_noPeople->setText(S::labelNoDataAvailable());
    // The totals line is localised text, so it is rebuilt with the headings.
    showTotals();
}
