/*
 * Keeps three status bar labels in step with the keyboard's lock indicators by polling. The
 * constructor makes the labels hidden; start() tries one read and creates the timer only if that
 * succeeds, so a set m_timer also tells keyPressed() that the locks can be read. The timer, a lock
 * key press and start() itself all end in update().
 */
#include "LockPanes.h"

// qt
#include "KeyboardLocks.h"

// Qt
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace quorvex {

namespace {

constexpr int kPollMilliseconds = 1000;
constexpr const char* kPaneTexts[] = {"CAP", "NUM", "SCRL"};

} // namespace

LockPanes::LockPanes(QStatusBar& bar) : QObject(&bar)
{
    for (const char* text : kPaneTexts) {
        auto* pane = new QLabel(QString::fromLatin1(text), &bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        pane->hide();
        bar.addPermanentWidget(pane);
        m_panes.push_back(pane);
    }
}

LockPanes::~LockPanes() = default;

void LockPanes::start()
{
    // A second call does nothing, even if the first could read no state, because m_locks stays
    // set.
    if (m_locks)
        return;
    m_locks = std::make_unique<KeyboardLocks>();
    if (!m_locks->read())
        return;
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &LockPanes::update);
    m_timer->start(kPollMilliseconds);
    update();
}

void LockPanes::update()
{
    const std::optional<LockState> state = m_locks ? m_locks->read() : std::nullopt;
    // Same order as kPaneTexts. An empty state makes all three false, so a failed read hides the
    // panes.
    const bool on[] = {state && state->capsLock, state && state->numLock, state && state->scrollLock};
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i]->setVisible(on[i]);
}

void LockPanes::keyPressed(int qtKey)
{
    // The window system has the new state once the key's event is through.
    if (m_timer && (qtKey == Qt::Key_CapsLock || qtKey == Qt::Key_NumLock || qtKey == Qt::Key_ScrollLock))
        QTimer::singleShot(0, this, &LockPanes::update);
}

QLabel* LockPanes::pane(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace quorvex
