#include "KeyTranslation.h"

// core
#include "core/resources/Resources.h"

// Qt
#include <QKeyEvent>

namespace quorvex {

namespace {

/// The Qt key of each key the command table names (kNamedKeys).
struct QtNamedKey {
    Qt::Key qtKey;
    AcceleratorKey key;
};
constexpr QtNamedKey kQtKeys[] = {
    {Qt::Key_Backspace, kKeyBackspace},
    {Qt::Key_Insert, kKeyInsert},
    {Qt::Key_Delete, kKeyDelete},
    {Qt::Key_F1, kKeyF1},
    {Qt::Key_F2, kKeyF2},
    {Qt::Key_F6, kKeyF6},
};

constexpr bool translatesEveryNamedKey()
{
    for (const NamedKey& named : kNamedKeys) {
        bool found = false;
        for (const QtNamedKey& entry : kQtKeys)
            found = found || entry.key == named.key;
        if (!found)
            return false;
    }
    return true;
}
static_assert(translatesEveryNamedKey(), "a key the command table names has no Qt key here");

/// The table's code of a Qt key other than a letter or digit; 0 for keys the table does not use.
int acceleratorKeyOf(int qtKey)
{
    for (const QtNamedKey& entry : kQtKeys)
        if (entry.qtKey == qtKey)
            return entry.key;
    return 0;
}

/// The control character a press types, for the table's character entries
/// (27 from Ctrl+[, 29 from Ctrl+]); 0 for any other. The Escape key types 27
/// too, and X11 keyboards type control characters for Ctrl and a digit
/// (Ctrl+3 gives 27, Ctrl+5 gives 29); those are not the keys the entries
/// stand for, and Ctrl+3 is Move Down.
int controlCharacterOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (key == Qt::Key_Escape || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return 0;
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).unicode() < 32)
        return text.at(0).unicode();
    // Where the window system gives no text with Ctrl, the key tells it: Qt
    // numbers the keys of [ \ ] ^ _ by their characters.
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_BracketLeft && key <= Qt::Key_Underscore)
        return controlCharacterTypedWith(static_cast<char>(key));
    return 0;
}

} // namespace

KeyPress keyPressOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    KeyPress press;
    // Meta is not a modifier of the table: nothing with it held is bound.
    if (modifiers & Qt::MetaModifier)
        return press;
    press.ctrl = modifiers & Qt::ControlModifier;
    press.shift = modifiers & Qt::ShiftModifier;
    press.alt = modifiers & Qt::AltModifier;
    const int key = event.key();
    const bool letterOrDigit = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    // Letters and digits of the table are those of the main keyboard.
    if (letterOrDigit && !(modifiers & Qt::KeypadModifier))
        press.key = key;
    else
        press.key = acceleratorKeyOf(key);
    press.character = controlCharacterOf(event);
    return press;
}

int acceleratorCommand(const QKeyEvent& event)
{
    return CommandRouter::commandForKey(keyPressOf(event)).value_or(0);
}

} // namespace quorvex
