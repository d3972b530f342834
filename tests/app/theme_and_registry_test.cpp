/*
 * Covers three things: colours derived from one seed meet contrast targets, the shell's controls
 * and theme switch render correctly in light and dark, and ServiceRegistry builds lazy singletons
 * once, on first use, keeping the registration order. The widget tests open the dashboard through
 * ShellFixture, switch the ThemeService, settle, then grab images of newly made widgets. The
 * checks therefore read painted pixels rather than palette entries. The registry tests use a local
 * registry, apart from ServiceRegistry::instance().
 */
#include "shell_fixture.h"

#include "presentation/theme_service.h"
#include "theme/app_theme.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>

#include <cmath>

TEST(ColorSchemeTest, SeedSchemesAreReadableInBothModes) {
    // One fixed seed. Each mode needs 4.5:1 for text on coloured roles and 7:1 for text on the
    // surface.
    const QColor seed(0x2D, 0x56, 0x7A);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ColorScheme s = ColorScheme::fromSeed(seed, dark);
        EXPECT_GE(contrastRatio(s.primary, s.onPrimary), 4.5);
        EXPECT_GE(contrastRatio(s.primaryContainer, s.onPrimaryContainer), 4.5);
        EXPECT_GE(contrastRatio(s.secondaryContainer, s.onSecondaryContainer), 4.5);
        EXPECT_GE(contrastRatio(s.surface, s.onSurface), 7.0);
        EXPECT_GE(contrastRatio(s.surfaceVariant, s.onSurfaceVariant), 4.5);
        // The primary colour keeps the seed's hue.
        EXPECT_NEAR(s.primary.hslHueF(), seed.hslHueF(), 0.02);
        // Surface lightness is below 0.5 exactly when the scheme is dark.
        EXPECT_EQ(s.surface.lightnessF() < 0.5, dark);
    }
}

TEST_F(ShellFixture, ThemeModeChangeCrossFadesAndRepaints) {
    go(QStringLiteral("/dashboard"));
    // The shell starts light: the window colour's lightness must exceed 0.9 before the toggle, and
    // fall below 0.1 after it.
    const QColor lightWindow = QApplication::palette().color(QPalette::Window);
    EXPECT_GT(lightWindow.lightnessF(), 0.9);
    QTest::mouseClick(find<QToolButton>(QStringLiteral("themeToggle")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(ServiceRegistry::instance().get<ThemeService>().isDark());
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightnessF(), 0.1);
    // themeFade() returns the overlay label that exists during the cross-fade. It must carry a 200
    // ms linear animation and be gone within 2 seconds.
    QLabel *fade = frame().themeFade();
    ASSERT_NE(fade, nullptr);
    auto *animation = fade->findChild<QPropertyAnimation *>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), 200);
    EXPECT_EQ(animation->easingCurve().type(), QEasingCurve::Linear);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame().themeFade() == nullptr; }, 2000));
}

namespace {
// Counts constructions so the test can see when a lazy factory runs. The inline static outlives a
// single test, so the test resets it to 0 before registering.
struct Counted {
    static inline int made = 0;
    Counted() { ++made; }
};
// Holds a reference to the Counted the registry handed out, so the test can compare it with a
// later get<Counted>().
struct Dependent {
    explicit Dependent(Counted &c)
        : counted(c) {}
    Counted &counted;
};
} // namespace

TEST(ServiceRegistryTest, LazySingletonsInRegistrationOrder) {
    ServiceRegistry registry;
    Counted::made = 0;
    registry.registerLazySingleton<Counted>("Counted", [] { return new Counted; });
    registry.registerLazySingleton<Dependent>(
        "Dependent", [&registry] { return new Dependent(registry.get<Counted>()); });
    EXPECT_EQ(registry.registrationOrder(), (QStringList{"Counted", "Dependent"}));
    // Registering both factories must construct nothing yet.
    EXPECT_EQ(Counted::made, 0);
    // Getting Dependent runs its factory, which gets Counted, so made goes from 0 to 1. Later gets
    // return the same objects and leave made at 1.
    Dependent &dependent = registry.get<Dependent>();
    EXPECT_EQ(Counted::made, 1);
    EXPECT_EQ(&dependent.counted, &registry.get<Counted>());
    EXPECT_EQ(&registry.get<Dependent>(), &dependent);
    EXPECT_EQ(Counted::made, 1);
    // A second registration under an existing name throws std::logic_error, as does asking for a
    // type that was never registered.
    EXPECT_THROW(registry.registerLazySingleton<Counted>("Counted", [] { return new Counted; }),
                 std::logic_error);
    EXPECT_THROW(registry.get<int>(), std::logic_error);
}

TEST(AppServicesTest, RegistersTheShellServicesInOrder) {
    ServiceRegistry registry;
    registerAppServices(registry, QStringLiteral("/tmp/a.nolt"));
    EXPECT_EQ(registry.registrationOrder(), (QStringList{"StartPath",
                                                         "RefreshNotifier",
                                                         "PreferenceStore",
                                                         "SessionStorage",
                                                         "ApiService",
                                                         "UserSessionView",
                                                         "LanguageService",
                                                         "ThemeService",
                                                         "FeaturesAllowedManager",
                                                         "CryptoService",
                                                         "ChallengeHelper",
                                                         "HomeScreenProvider",
                                                         "LocalNoltIndex",
                                                         "NoltInspector",
                                                         "OpenNoltProvider",
                                                         "AsyncProcessor",
                                                         "UsersProvider",
                                                         "ThumbnailService",
                                                         "NoltFileExtractor",
                                                         "FeedbackFactory",
                                                         "CreateNoltDataProvider",
                                                         "NoltsSharedWithMeProvider",
                                                         "MyNoltsProvider"}));
    // Registration alone does not create ThemeService. The first get creates it, and it starts
    // light.
    EXPECT_FALSE(registry.isCreated<ThemeService>());
    EXPECT_EQ(registry.get<StartPath>().path, QStringLiteral("/tmp/a.nolt"));
    EXPECT_FALSE(registry.get<ThemeService>().isDark());
}

// A disabled button of every variant looks disabled in both themes: its variant's own colours
// must not win over the disabled ones.
TEST_F(ShellFixture, DisabledButtonsOfEveryVariantLookDisabledInBothThemes) {
    // Each button variant is drawn enabled and disabled side by side, in each theme.
    go(QStringLiteral("/dashboard"));
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ServiceRegistry::instance().get<ThemeService>().setDark(dark);
        settle();
        // The empty name means no variant property at all; the property is set only for non-empty
        // names.
        for (const char *variant : {"", "tonal", "text"}) {
            SCOPED_TRACE(variant);
            QWidget holder;
            auto *enabled = new QPushButton(QStringLiteral("Sign"), &holder);
            auto *disabled = new QPushButton(QStringLiteral("Sign"), &holder);
            for (QPushButton *button : {enabled, disabled})
                if (*variant)
                    button->setProperty("variant", QString::fromLatin1(variant));
            disabled->setEnabled(false);
            // The disabled button is moved 60 px down so the two buttons do not overlap inside the
            // 200 by 120 holder.
            disabled->move(0, 60);
            holder.resize(200, 120);
            holder.show();
            settle();
            const QImage on = enabled->grab().toImage();
            const QImage off = disabled->grab().toImage();
            ASSERT_EQ(on.size(), off.size());
            EXPECT_NE(on, off);
            // A text button has no fill, so only the filled variants also compare a background
            // pixel, taken 4 px from the top at the horizontal centre.
            if (QByteArray(variant) != "text") { // a filled variant: its background too
                EXPECT_NE(on.pixelColor(on.width() / 2, 4), off.pixelColor(off.width() / 2, 4));
            }
        }
    }
}

// An unticked box stands out from the surface it sits on: its frame reaches at least the 3:1
// contrast asked of controls, in both themes.
TEST_F(ShellFixture, UntickedCheckBoxesStandOutInBothThemes) {
    go(QStringLiteral("/dashboard"));
    // WCAG relative luminance: each sRGB channel is linearised (threshold 0.03928, exponent 2.4)
    // and then weighted 0.2126, 0.7152 and 0.0722.
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ServiceRegistry::instance().get<ThemeService>().setDark(dark);
        settle();
        QWidget holder;
        holder.setAutoFillBackground(true);
        auto *box = new QCheckBox(QStringLiteral("Permit download"), &holder);
        box->move(10, 10);
        holder.resize(200, 60);
        holder.show();
        settle();
        const QImage image = holder.grab().toImage();
        const double surface = luminance(holder.palette().color(QPalette::Window));
        // Starts at 1, the ratio of two equal colours. Each indicator pixel gives (lighter + 0.05)
        // / (darker + 0.05) against the window colour, and the largest must reach 3. For example,
        // white (1.0) on black (0) gives 1.05 / 0.05 = 21.
        double best = 1;
        QStyleOptionButton option;
        option.initFrom(box);
        // The style reports the indicator rectangle in the box's own coordinates. Each point is
        // mapped into the holder before reading the grabbed image.
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        for (int x = indicator.left(); x <= indicator.right(); ++x)
            for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
                const double l = luminance(image.pixelColor(box->mapTo(&holder, QPoint(x, y))));
                best =
                    std::max(best, (std::max(l, surface) + 0.05) / (std::min(l, surface) + 0.05));
            }
        EXPECT_GE(best, 3.0);
    }
}
