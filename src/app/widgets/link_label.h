#pragma once

#include <QLabel>

// A piece of text that acts as a link: blue, with a hand cursor; activated() when clicked.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setLinkText(const QString &text);
    QString linkText() const { return m_text; }

    // The blue of links on a background of the given lightness.
    static QString linkColor(bool darkBackground);
    // Rich text of one link with the given target, in the blue of the palette's background.
    static QString anchor(const QString &text, const QString &target, const QWidget *context);

signals:
    void activated();

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    QString m_text;
};
