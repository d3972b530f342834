#pragma once

#include <QWidget>

class AppRouter;
class NoltLibraryView;

// "NOLTs Shared with Me": the Nolts others shared with the signed-in user, ten a page. Cards
// offer opening a remembered copy and downloading a hosted Nolt. While a further page loads the
// cards stay and "Load more" shows the progress indicator.
class NoltsSharedWithMeContent : public QWidget {
    Q_OBJECT
public:
    explicit NoltsSharedWithMeContent(AppRouter &router, QWidget *parent = nullptr);

    NoltLibraryView *view() const { return m_view; }

private:
    NoltLibraryView *m_view = nullptr;
};
