#pragma once

#include <QToolButton>
#include <functional>

class QMenu;
class QWidgetAction;

// Who may see a title or description: the icon and label of the current choice ("Everyone"
// with the public icon, "Custom" with the restricted one) and an arrow that opens a menu under
// the heading "Who can see" with both choices and their descriptions. The choice is read and
// written through the two functions; entries are told apart by what they mean, never by their
// translated label.
class VisibilityDropdown : public QToolButton {
    Q_OBJECT
public:
    struct Texts {
        std::function<QString()> customLabel, customDescription, publicLabel, publicDescription,
            heading;
    };

    VisibilityDropdown(std::function<bool()> value, std::function<void(bool)> setValue, Texts texts,
                       QWidget *parent = nullptr);

    // Sets the bound value as the entry for `isPublic` does.
    void choose(bool isPublic);
    // Shows the bound value as it is now.
    void refresh();
    QMenu *choices() const { return m_menu; }

    static QIcon choiceIcon(bool isPublic, const QColor &color, int size = 20);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildMenu();

    std::function<bool()> m_value;
    std::function<void(bool)> m_setValue;
    Texts m_texts;
    QMenu *m_menu;
};
