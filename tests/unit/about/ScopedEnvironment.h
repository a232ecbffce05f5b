#pragma once

// std
#include <cstdlib>
#include <optional>
#include <string>

namespace quorvex {

/// Sets or clears one environment variable for the life of the object and
/// puts the old value back afterwards, so that a failing test leaves no trace.
class ScopedEnvironment {
public:
    /// value null: the variable is cleared.
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_saved = old;
        set(value);
    }
    ~ScopedEnvironment() { set(m_saved ? m_saved->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* value)
    {
        if (value)
            ::setenv(m_name.c_str(), value, 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_saved;
};

} // namespace quorvex
