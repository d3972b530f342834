#pragma once

#include <QColor>
#include <QCoroTask>
#include <QWidget>
#include <memory>

class AppRouter;
class DrawerMenuManager;
class FeaturesAllowedManager;
class HeaderActions;
class HomeScreenProvider;
class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
struct DrawerItem;

// The frame of every page but sign-in: the application bar on top, below it the
// collapsible drawer and the current page.
class HomeScreen : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int drawerWidth READ drawerWidth WRITE setDrawerWidth)
public:
    static constexpr int kOpenWidth = 300;
    static constexpr int kClosedWidth = 80;
    static constexpr int kToggleMilliseconds = 300;

    explicit HomeScreen(AppRouter &router, QWidget *parent = nullptr);
    ~HomeScreen() override;

    // Shows a page in the shell's own navigator, replacing the previous one.
    void setPage(QWidget *page);
    QWidget *page() const;
    // Shows a page over the current one; removePushedPage takes it away again (setPage too).
    void pushPage(QWidget *page);
    void removePushedPage(QWidget *page);

    int drawerWidth() const;
    void setDrawerWidth(int width);

    // Asks the gate again and rebuilds the drawer's user block, entries and version.
    void rebuildDrawer();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Hands the job processor the completion-notice texts and the snack bar that shows them.
    void connectJobNotices();
    // Goes to a location of the drawer, or signs out when it is empty, once the pages that hold
    // unsaved work may be left.
    QCoro::Task<> leaveTo(QString location);
    bool m_jobNoticesConnected = false;
    QCoro::Task<> buildEntries(int generation);
    void showEntries(const QList<DrawerItem> &items);
    void showEntriesMessage(const QString &text);
    void buildUserBlock();
    void buildVersion();
    void onProviderChanged();
    void retranslate();
    QColor foreground() const;

    AppRouter &m_router;
    HomeScreenProvider &m_provider;
    std::unique_ptr<DrawerMenuManager> m_menu;
    QLabel *m_title = nullptr;
    HeaderActions *m_actions = nullptr;
    QScrollArea *m_drawer = nullptr;
    QWidget *m_userBlock = nullptr;
    QToolButton *m_toggle = nullptr;
    QWidget *m_entries = nullptr;
    QLabel *m_version = nullptr;
    QStackedWidget *m_shellNavigator = nullptr;
    QPropertyAnimation *m_widthAnimation = nullptr;
    bool m_shownOpen = true;
    int m_generation = 0;
};
