/*
 * Holds the dark-mode flag and signals changed only when a call actually alters it.
 */
#include "presentation/theme_service.h"

ThemeService::ThemeService(QObject *parent)
    : QObject(parent) {}

void ThemeService::setDark(bool dark) {
    if (dark == m_isDark) {
        return;
    }
    m_isDark = dark;
    emit changed();
}
