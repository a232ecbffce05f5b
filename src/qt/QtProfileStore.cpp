/*
 * Keeps profile strings in QSettings under the key section/key, turning UTF-8 into QString on the
 * way in and back on the way out.
 */
#include "QtProfileStore.h"

// Qt
#include "QtText.h"

namespace quorvex {

namespace {

QString settingsKey(std::string_view section, std::string_view key)
{
    return fromUtf8(section) + QLatin1Char('/') + fromUtf8(key);
}

} // namespace

QtProfileStore::QtProfileStore() : m_settings(QStringLiteral("Halverd Inc."), QStringLiteral("Quorvex")) {}

std::string QtProfileStore::getString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const QVariant value = m_settings.value(settingsKey(section, key));
    // Only a missing key gives the fallback; a stored empty string comes back as empty.
    if (!value.isValid())
        return std::string(fallback);
    return toUtf8(value.toString());
}

void QtProfileStore::setString(std::string_view section, std::string_view key, std::string_view value)
{
    m_settings.setValue(settingsKey(section, key), fromUtf8(value));
}

void QtProfileStore::sync()
{
    m_settings.sync();
}

} // namespace quorvex
