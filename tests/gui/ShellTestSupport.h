#pragma once

// Helpers of the main window's tests: the program started as main() starts
// it, PCG files to open, and an answerer for
// the modal boxes the program shows.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"

// Qt
#include "GuiTestSupport.h"
#include "qt/ApplicationShell.h"
#include "qt/CChildFrame.h"
#include "qt/CMainFrame.h"
#include "qt/FormWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// std
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvex::test {

/// Writes a PCG file whose Program A holds the given names, with one global
/// block (so the category commands have their name tables).
inline QString writePcgFile(const QString& path, const std::vector<std::string>& names)
{
    CMDIDoc doc;
    doc.m_globals.append(GlobalRecord{});
    for (const std::string& name : names) {
        ProgramRecord program{};
        setRecordName(program.data(), name);
        doc.m_programBanks[0].append(program);
    }
    saveDocument(doc, path.toStdString());
    return path;
}

/// Answers the modal widgets the program shows, one queued answer each, in
/// order; a box without an answer is closed as by Escape. Every message box's
/// text is kept.
class ModalAnswerer {
public:
    using Answer = std::function<void(QWidget* modal)>;

    ModalAnswerer()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    void queue(Answer answer) { m_answers.push_back(std::move(answer)); }
    /// The next message box is answered with this button.
    void queueButton(QMessageBox::StandardButton button)
    {
        queue([button](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(button)->click();
        });
    }

    [[nodiscard]] const QStringList& messages() const { return m_messages; }
    [[nodiscard]] int unanswered() const { return m_unanswered; }
    [[nodiscard]] std::size_t pending() const { return m_answers.size(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            m_messages.append(box->text());
        const QPointer<QWidget> shown(modal);
        if (!m_answers.empty()) {
            Answer answer = std::move(m_answers.front());
            m_answers.pop_front();
            answer(modal);
        } else {
            ++m_unanswered;
        }
        if (shown && shown->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
                dialog->reject();
            else
                shown->close();
        }
    }

    QTimer m_timer;
    std::deque<Answer> m_answers;
    QStringList m_messages;
    QPointer<QWidget> m_last;
    int m_unanswered = 0;
};

/// The titles of the menu bar's menus, in order.
inline QStringList menuBarTitles(CMainFrame& frame)
{
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions())
        titles.append(action->text());
    return titles;
}

/// The menu bar's popup with this title, or null.
inline QMenu* menuBarMenu(CMainFrame& frame, const QString& title)
{
    for (QAction* action : frame.menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

/// The Tools menu's item for this command, after the menu has been about to
/// show (which enables its items), or null.
inline QAction* toolsAction(CMainFrame& frame, int id)
{
    QMenu* tools = menuBarMenu(frame, "&Tools");
    emit tools->aboutToShow();
    for (QAction* action : tools->actions())
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

/// The texts of a menu's visible items after it has been about to show; separators are "-".
inline QStringList menuTexts(QMenu* menu)
{
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction* action : menu->actions())
        if (action->isVisible())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

inline QStringList windowTitles(CMainFrame& frame)
{
    QStringList titles;
    for (CChildFrame* child : frame.childFrames())
        titles.append(child->windowTitle());
    return titles;
}

} // namespace quorvex::test
