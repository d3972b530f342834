/*
 * Builds the owner's Nolt list by filling a card configuration with every action switched on and
 * wiring each callback to the registered MyNoltsProvider. The configuration then goes to a
 * NoltLibraryView with the indicator-only busy style. The provider is captured as a raw pointer,
 * so the callbacks need the registry's provider to live as long as the view.
 */
#include "screens/my_nolts/my_nolts_content.h"

#include "l10n/s.h"
#include "providers/my_nolts_provider.h"
#include "screens/library/nolt_library_view.h"
#include "shell/service_registry.h"

#include <QVBoxLayout>

MyNoltsContent::MyNoltsContent(AppRouter &router, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("myNoltsContent"));
    auto &provider = ServiceRegistry::instance().get<MyNoltsProvider>();
    MyNoltsProvider *holder = &provider;

    NoltCardListConfig config;
    config.showReports = true;
    config.showEdit = true;
    config.showUpload = true;
    config.showDelete = true;
    config.showCertificate = true;
    config.onReload = [holder](QString noltId) {
        return holder->reloadNolt(noltId);
    };
    config.onDelete = [holder](QString noltId) {
        return holder->deleteNolt(noltId);
    };
    config.isUploading = [holder](QString noltId) {
        return holder->isUploading(noltId);
    };
    config.onCertificate = [holder](GetNoltDto record) {
        return holder->downloadCertificate(record);
    };
    config.onDownload = [holder](QString noltId, QString name) {
        return NoltLibraryView::runDownload(holder, noltId, name);
    };
    config.onUpload = [holder](QString noltId, QString path, QString hash, QString name) {
        return runUpload(holder, noltId, path, hash, name);
    };
    // Adds the router-based navigation to config before it is moved into the view below.
    NoltLibraryView::routeThrough(config, router);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view =
        new NoltLibraryView(provider, &S::listItemMyNolts,
                            NoltLibraryView::BusyStyle::IndicatorOnly, std::move(config), this);
    layout->addWidget(m_view);
}

// The upload call gives a task that yields a job id. reportHandOver awaits that task and shows the
// started message or the failure. This coroutine finishes only once that report has been made.
QCoro::Task<> MyNoltsContent::runUpload(MyNoltsProvider *provider, QString noltId, QString path,
                                        QString hash, QString name) {
    QCoro::Task<quint64> handOver =
        provider->uploadNolt(S::labelUpload(), noltId, name, path, hash);
    QCoro::Task<> reported =
        NoltLibraryView::reportHandOver(std::move(handOver), S::labelUploadProcessStarted());
    co_await std::move(reported);
}
