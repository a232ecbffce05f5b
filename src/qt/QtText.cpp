/*
 * Converts between the core's UTF-8 and QString, and passes command texts through the same
 * conversion.
 */
#include "QtText.h"

// core
#include "core/resources/Resources.h"

namespace quorvex {

QString displayText(std::string_view text)
{
    return fromUtf8(text);
}

QString promptOf(int commandId)
{
    const CommandInfo* command = findCommand(commandId);
    return command ? displayText(command->prompt) : QString();
}

QString shortNameOf(int commandId)
{
    const CommandInfo* command = findCommand(commandId);
    return command ? displayText(command->shortName) : QString();
}

QString fromUtf8(std::string_view text)
{
    // The size goes along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace quorvex
