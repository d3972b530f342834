#pragma once

#include <QCoroTask>
#include <QWidget>

class AppRouter;
class MyNoltsProvider;
class NoltLibraryView;

// "My NOLT Vault": the Nolts the signed-in user owns, five a page, with every card action.
// While a page request runs only the progress indicator shows.
class MyNoltsContent : public QWidget {
    Q_OBJECT
public:
    explicit MyNoltsContent(AppRouter &router, QWidget *parent = nullptr);

    NoltLibraryView *view() const { return m_view; }

    // Hands the upload of the picked file over and tells the user it started, or what went wrong.
    static QCoro::Task<> runUpload(MyNoltsProvider *provider, QString noltId, QString path,
                                   QString hash, QString name);

private:
    NoltLibraryView *m_view = nullptr;
};
