/*
 * Registers the shell's services with the registry as lazy singletons, each built on its first
 * get. FeaturesAllowedManager and HomeScreenProvider look up UserSessionView in the same registry
 * only when they are first built, so the registry must outlive those factories. Callers that pass
 * no session factory get a NoSession view.
 */
#include "core/app_services.h"

#include "core/service_registry.h"
#include "providers/home_screen_provider.h"
#include "services/features_allowed_manager.h"
#include "services/language_service.h"
#include "services/nolt_inspector.h"
#include "services/theme_service.h"
#include "services/user_session_view.h"

void registerAppServices(ServiceRegistry &registry, const QString &startPath,
                         std::function<UserSessionView *()> sessionFactory) {
    // An empty std::function counts as not given.
    if (!sessionFactory) {
        sessionFactory = []() -> UserSessionView * {
            return new NoSession;
        };
    }
    // startPath is copied into the factory, so the caller's string may go away before the first
    // get.
    registry.registerLazySingleton<StartPath>(QStringLiteral("StartPath"),
                                              [startPath] { return new StartPath{startPath}; });
    registry.registerLazySingleton<RefreshNotifier>(QStringLiteral("RefreshNotifier"),
                                                    [] { return new RefreshNotifier; });
    // The signed-in session as the shell sees it. The session store and the API
    // client take this place when they are wired in.
    registry.registerLazySingleton<UserSessionView>(QStringLiteral("SessionStorage"),
                                                    std::move(sessionFactory));
    registry.registerLazySingleton<LanguageService>(QStringLiteral("LanguageService"),
                                                    [] { return new LanguageService; });
    registry.registerLazySingleton<ThemeService>(QStringLiteral("ThemeService"),
                                                 [] { return new ThemeService; });
    registry.registerLazySingleton<FeaturesAllowedManager>(
        QStringLiteral("FeaturesAllowedManager"),
        [&registry] { return new FeaturesAllowedManager(registry.get<UserSessionView>()); });
    registry.registerLazySingleton<HomeScreenProvider>(
        QStringLiteral("HomeScreenProvider"),
        [&registry] { return new HomeScreenProvider(registry.get<UserSessionView>()); });
    registry.registerLazySingleton<NoltInspector>(QStringLiteral("NoltInspector"),
                                                  [] { return new NoltInspector; });
}
