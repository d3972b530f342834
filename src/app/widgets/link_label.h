#pragma once

#include <QLabel>

// A piece of text that acts as a link: blue, with a hand cursor; activated() when clicked.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    // The least height of a link, so that it is easy to hit.
    static constexpr int kMinimumTarget = 24;

    explicit LinkLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setLinkText(const QString &text);
    QString linkText() const { return m_text; }

    // Rich text of one link with the given target, in the link colour of the context's palette.
    static QString anchor(const QString &text, const QString &target, const QWidget *context);
    // Makes the links of a rich-text label reachable with Tab and opened with Enter.
    static void makeKeyboardReachable(QLabel *label);
    // Opens a web address in the browser; when none can be started, a short notice says so
    // and shows the address.
    static void openInBrowser(const QUrl &url, QWidget *context);

signals:
    void activated();

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    QString m_text;
};
