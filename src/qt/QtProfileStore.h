#pragma once

// core
#include "core/ui/UiPort.h"

// Qt
#include <QSettings>

namespace quorvex {

/// The per-user profile in QSettings: organization "Halverd Inc.",
/// application "Quorvex"; a section is a group, a value a key in it.
class QtProfileStore : public ProfileStore {
public:
    QtProfileStore();

    [[nodiscard]] std::string getString(std::string_view section, std::string_view key,
                                        std::string_view fallback = {}) const override;
    void setString(std::string_view section, std::string_view key, std::string_view value) override;

    /// Writes pending changes to the store now (they are also written at exit).
    void sync();

private:
    mutable QSettings m_settings;
};

} // namespace quorvex
