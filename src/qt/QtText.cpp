#include "QtText.h"

// core
#include "core/resources/Resources.h"

// Qt
#include <QStringDecoder>

namespace quorvex {

QString displayText(std::string_view text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    if (!decoder.hasError())
        return decoded;
    return fromSingleByte(text);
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

QString fromSingleByte(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string toSingleByte(const QString& text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar c : text)
        bytes.push_back(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
    return bytes;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace quorvex
