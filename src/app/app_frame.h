#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class AppRouter;
class ModalScrim;
class Navigator;
class PendingFeedback;

class QStackedWidget;

// The program's one top-level window: it owns the window size, the two themes and
// the router, whose root navigator is this window's central widget.
class AppFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMinimumSide = 800;
    static constexpr int kThemeFadeMilliseconds = 200;

    explicit AppFrame(QWidget *parent = nullptr);
    ~AppFrame() override;

    AppRouter *router() const { return m_router; }
    QStackedWidget *rootNavigator() const { return m_rootNavigator; }
    // Moves the program between locations and tells where it is, for core code.
    Navigator *navigator() const { return m_navigator.get(); }
    // Dims the window while a dialog is open over it.
    ModalScrim *scrim() const { return m_scrim; }
    // The picture of the previous theme fading out, while a mode change is animated.
    QLabel *themeFade() const { return m_fade; }

    // Applies the theme service's current mode to the whole program.
    static void applyCurrentTheme();

private:
    void onThemeChanged();

    QStackedWidget *m_rootNavigator = nullptr;
    AppRouter *m_router = nullptr;
    PendingFeedback *m_pendingFeedback = nullptr;
    QPointer<QLabel> m_fade;
    ModalScrim *m_scrim = nullptr;
    // Where the API client sends the user when the server answers 401.
    std::unique_ptr<Navigator> m_navigator;
};
