/*
 * Fills the `ServiceRegistry` with lazy singleton factories. Nothing is built here: each factory
 * runs on the first `get` of its type and pulls its own dependencies from the registry. So a
 * factory may name a service registered after it, as `OpenNoltProvider` does with
 * `ThumbnailService`, provided every `get` comes after this function returns. Most factories
 * capture the registry by reference, so it must outlive every first request. The session view
 * factory can come from the caller; otherwise one is built over the in-memory session storage and
 * the API service.
 */
#include "shell/app_services.h"

#include "api/api_service.h"
#include "api/api_session_view.h"
#include "api/challenge_helper.h"
#include "api/in_memory_session_storage.h"
#include "api/user_session_view.h"
#include "diagnostics/feedback_factory.h"
#include "documents/thumbnail_service.h"
#include "format/crypto_service.h"
#include "format/nolt_file_extractor.h"
#include "format/nolt_inspector.h"
#include "jobs/async_processor.h"
#include "local/local_nolt_index.h"
#include "platform/preferences.h"
#include "platform/settings_preference_store.h"
#include "presentation/features_allowed_manager.h"
#include "presentation/language_service.h"
#include "presentation/theme_service.h"
#include "providers/create_nolt_provider.h"
#include "providers/home_screen_provider.h"
#include "providers/my_nolts_provider.h"
#include "providers/nolts_shared_with_me_provider.h"
#include "providers/open_nolt_provider.h"
#include "providers/users_provider.h"
#include "shell/service_registry.h"

void registerAppServices(ServiceRegistry &registry, const QString &startPath,
                         std::function<UserSessionView *()> sessionFactory) {
    // `startPath` is captured by value, so the factory does not depend on the caller's string.
    registry.registerLazySingleton<StartPath>(QStringLiteral("StartPath"),
                                              [startPath] { return new StartPath{startPath}; });
    registry.registerLazySingleton<RefreshNotifier>(QStringLiteral("RefreshNotifier"),
                                                    [] { return new RefreshNotifier; });
    // The platform's key-value store, the same settings the static Preferences use.
    registry.registerLazySingleton<PreferenceStore>(QStringLiteral("PreferenceStore"), [] {
        return new SettingsPreferenceStore(Preferences::settingsFile());
    });
    registry.registerLazySingleton<SessionStorage>(QStringLiteral("SessionStorage"),
                                                   [] { return new InMemorySessionStorage; });
    registry.registerLazySingleton<ApiService>(QStringLiteral("ApiService"), [&registry] {
        // The API service gets the session storage by reference and the preference store by
        // address; both are the shared singletons.
        return new ApiService(registry.get<SessionStorage>(), &registry.get<PreferenceStore>());
    });
    // The signed-in user as the shell reads it: from the session store unless a test
    // scripts it.
    if (!sessionFactory) {
        // The reference `dynamic_cast` throws `std::bad_cast` unless the registered
        // `SessionStorage` is an `InMemorySessionStorage`, which it is with the registration
        // above.
        sessionFactory = [&registry]() -> UserSessionView * {
            return new ApiSessionView(
                dynamic_cast<InMemorySessionStorage &>(registry.get<SessionStorage>()),
                registry.get<ApiService>());
        };
    }
    // Either the caller's factory or the default one, moved into the registry.
    registry.registerLazySingleton<UserSessionView>(QStringLiteral("UserSessionView"),
                                                    std::move(sessionFactory));
    registry.registerLazySingleton<LanguageService>(QStringLiteral("LanguageService"),
                                                    [] { return new LanguageService; });
    registry.registerLazySingleton<ThemeService>(QStringLiteral("ThemeService"),
                                                 [] { return new ThemeService; });
    registry.registerLazySingleton<FeaturesAllowedManager>(
        QStringLiteral("FeaturesAllowedManager"),
        [&registry] { return new FeaturesAllowedManager(registry.get<UserSessionView>()); });
    registry.registerLazySingleton<CryptoService>(QStringLiteral("CryptoService"),
                                                  [] { return new CryptoService; });
    registry.registerLazySingleton<ChallengeHelper>(QStringLiteral("ChallengeHelper"), [&registry] {
        return new ChallengeHelper(registry.get<ApiService>(), registry.get<CryptoService>());
    });
    registry.registerLazySingleton<HomeScreenProvider>(
        QStringLiteral("HomeScreenProvider"),
        [&registry] { return new HomeScreenProvider(registry.get<UserSessionView>()); });
    registry.registerLazySingleton<LocalNoltIndex>(QStringLiteral("LocalNoltIndex"), [&registry] {
        return new LocalNoltIndex(registry.get<ApiService>(), registry.get<PreferenceStore>());
    });
    registry.registerLazySingleton<NoltInspector>(QStringLiteral("NoltInspector"),
                                                  [] { return new NoltInspector; });
    // Opens the Nolt given on the command line once its screen first shows.
    registry.registerLazySingleton<OpenNoltProvider>(
        QStringLiteral("OpenNoltProvider"), [&registry, startPath] {
            // An empty start path becomes `std::nullopt`, so the provider sees no Nolt to open.
            return new OpenNoltProvider(
                registry.get<ApiService>(), registry.get<CryptoService>(),
                registry.get<NoltInspector>(), registry.get<LocalNoltIndex>(),
                registry.get<ThumbnailService>(),
                startPath.isEmpty() ? std::nullopt : std::optional<QString>(startPath));
        });
    registry.registerLazySingleton<AsyncProcessor>(QStringLiteral("AsyncProcessor"), [&registry] {
        // One processor instance, later shared by both Nolt list providers.
        return new AsyncProcessor(registry.get<ApiService>(), registry.get<CryptoService>(),
                                  registry.get<LocalNoltIndex>());
    });
    registry.registerLazySingleton<UsersProvider>(QStringLiteral("UsersProvider"), [&registry] {
        return new UsersProvider(registry.get<ApiService>());
    });
    // Creation: thumbnails of 128 x 128, the extractor the file cards view with, the feedback
    // records and the creation state.
    registry.registerLazySingleton<ThumbnailService>(QStringLiteral("ThumbnailService"),
                                                     [] { return new ThumbnailService(128); });
    registry.registerLazySingleton<NoltFileExtractor>(
        QStringLiteral("NoltFileExtractor"), [&registry] {
            // The extractor shares the single crypto and API services.
            return new NoltFileExtractor(registry.get<CryptoService>(), registry.get<ApiService>());
        });
    registry.registerLazySingleton<FeedbackFactory>(QStringLiteral("FeedbackFactory"), [&registry] {
        return new FeedbackFactory(registry.get<ApiService>());
    });
    registry.registerLazySingleton<CreateNoltDataProvider>(
        QStringLiteral("CreateNoltDataProvider"), [&registry] {
            // Creation reuses the one thumbnail service, the same instance handed to
            // `OpenNoltProvider`.
            return new CreateNoltDataProvider(registry.get<ApiService>(),
                                              registry.get<FeedbackFactory>(),
                                              registry.get<ThumbnailService>());
        });
    registry.registerLazySingleton<NoltsSharedWithMeProvider>(
        QStringLiteral("NoltsSharedWithMeProvider"), [&registry] {
            return new NoltsSharedWithMeProvider(registry.get<ApiService>(),
                                                 registry.get<AsyncProcessor>());
        });
    registry.registerLazySingleton<MyNoltsProvider>(QStringLiteral("MyNoltsProvider"), [&registry] {
        // The index is passed by address here, unlike the reference given to `OpenNoltProvider`.
        return new MyNoltsProvider(registry.get<ApiService>(), registry.get<CryptoService>(),
                                   registry.get<AsyncProcessor>(), nullptr,
                                   &registry.get<LocalNoltIndex>());
    });
}
