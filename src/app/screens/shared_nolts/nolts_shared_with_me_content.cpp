/*
 * Builds the shared-with-me list as a `NoltLibraryView` over the registry's
 * `NoltsSharedWithMeProvider`. Reload and delete are wired to a task that does nothing, and
 * download goes through `NoltLibraryView::runDownload` on the same provider. `routeThrough` then
 * connects the remaining card actions to the router before the view is made.
 */
#include "screens/shared_nolts/nolts_shared_with_me_content.h"

#include "l10n/s.h"
#include "providers/nolts_shared_with_me_provider.h"
#include "screens/library/nolt_library_view.h"
#include "shell/service_registry.h"

#include <QVBoxLayout>

namespace {

// Completes at once; it fills the card actions this list does not offer.
QCoro::Task<> nothing(QString) {
    co_return;
}

} // namespace

NoltsSharedWithMeContent::NoltsSharedWithMeContent(AppRouter &router, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("noltsSharedWithMeContent"));
    auto &provider = ServiceRegistry::instance().get<NoltsSharedWithMeProvider>();
    // A plain pointer to the registry's provider, captured by the download lambda.
    NoltsSharedWithMeProvider *holder = &provider;

    NoltCardListConfig config;
    config.onReload = &nothing;
    config.onDelete = &nothing;
    config.onDownload = [holder](QString noltId, QString name) {
        return NoltLibraryView::runDownload(holder, noltId, name);
    };
    NoltLibraryView::routeThrough(config, router);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new NoltLibraryView(provider, &S::listItemNoltsSharedWithMe,
                                 NoltLibraryView::BusyStyle::KeepCards, std::move(config), this);
    layout->addWidget(m_view);
}
