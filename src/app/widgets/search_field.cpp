/*
 * A line edit with a search symbol inside its left edge and a clear button inside its right edge,
 * both children moved into place on every resize. The text margins reserve their room so typed
 * text never runs under them. The clear button shows only while there is text, and both icons are
 * painted again in the placeholder colour when the palette or the language changes.
 */
#include "widgets/search_field.h"

#include "theme/app_icons.h"
#include "widgets/map/event_symbols.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int kSymbol = 18;
constexpr int kButton = 28;

} // namespace

SearchField::SearchField(QWidget *parent)
    : QLineEdit(parent)
    , m_symbol(new QLabel(this))
    , m_clear(new QToolButton(this)) {
    m_symbol->setObjectName(QStringLiteral("searchSymbol"));
    m_symbol->setFixedSize(kSymbol, kSymbol);
    m_symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clear->setObjectName(QStringLiteral("searchClear"));
    m_clear->setFixedSize(kButton, kButton);
    m_clear->setIconSize(QSize(16, 16));
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setFocusPolicy(Qt::NoFocus); // Escape or select-and-delete empty it by keyboard
    m_clear->hide();
    // Left margin is the 18-pixel symbol plus a 6-pixel gap; the right margin is the button's
    // width.
    setTextMargins(kSymbol + 6, 0, kButton, 0);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        clear();
        // clear() emits textChanged but not textEdited, so listeners of user edits are told by
        // hand.
        emit textEdited(QString());
        setFocus();
    });
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
    paintIcons();
}

int SearchField::hintWidth() const {
    const QMargins margins = textMargins();
    // The style's frame and padding around the text (about 24 pixels) and the two margins.
    return fontMetrics().horizontalAdvance(placeholderText()) + margins.left() + margins.right() +
           28;
}

void SearchField::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    place();
}

void SearchField::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange)
        paintIcons();
    QLineEdit::changeEvent(event);
}

void SearchField::place() {
    m_symbol->move(12, (height() - kSymbol) / 2);
    m_clear->move(width() - kButton - 4, (height() - kButton) / 2);
}

void SearchField::paintIcons() {
    const QColor ink = palette().color(QPalette::PlaceholderText);
    m_symbol->setPixmap(appIcon(QStringLiteral("search"), ink, kSymbol).pixmap(kSymbol, kSymbol));
    m_clear->setIcon(
        QIcon(EventSymbols::controlPixmap(QStringLiteral("close"), 16, ink, devicePixelRatioF())));
}
