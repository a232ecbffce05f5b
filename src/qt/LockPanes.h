#pragma once

// Qt
#include <QObject>

// std
#include <memory>
#include <vector>

class QLabel;
class QStatusBar;
class QTimer;

namespace quorvex {

class KeyboardLocks;

/// The status bar's panes "CAP", "NUM" and "SCRL", each shown while its lock
/// is on, where the window system tells the keyboard's state; elsewhere they
/// stay hidden.
class LockPanes : public QObject {
public:
    /// Adds the three panes, hidden, to the right end of bar.
    explicit LockPanes(QStatusBar& bar);
    ~LockPanes() override;

    /// Begins asking the keyboard: now, when a lock key is pressed, and once
    /// a second, since the locks may change while another program has the
    /// keyboard. Until then the panes stay hidden.
    void start();
    /// Shows the panes as the locks stand now.
    void update();
    /// A key went down or up in the program: a lock key changes the panes.
    void keyPressed(int qtKey);

    /// The pane "CAP" (0), "NUM" (1) or "SCRL" (2); null for another index.
    [[nodiscard]] QLabel* pane(int index) const;

private:
    std::vector<QLabel*> m_panes;
    std::unique_ptr<KeyboardLocks> m_locks;
    QTimer* m_timer = nullptr;
};

} // namespace quorvex
