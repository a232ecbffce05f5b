/*
 * Shows the sounds of a catalog database in a table that can be filtered and sorted, and lets the
 * user open, copy, drag and annotate them. A LibraryBrowser holds the query and the rows fetched
 * so far; the table model passes them to the view and wraps changes that replace them in reload.
 * The filter fields feed applyFilters, which sets a new query. rescan starts the ScanThread, and a
 * timer calls pollScan until it has ended, which then refreshes rows, watched folders and
 * failures. guarded turns database errors in the window's commands into a status line message.
 */
#include "LibraryWindow.h"

// qt
#include "QtText.h"

// core
#include "core/app/CMDIApp.h"
#include "core/document/BankIndex.h"
#include "core/document/DocumentFile.h"

// Qt
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// std
#include <algorithm>

namespace quorvex {

using library::LibraryColumn;

// --- the table ---

int LibraryTableModel::rowCount(const QModelIndex& parent) const
{
    // Counts the rows fetched so far; the number grows through fetchMore. A valid parent is a
    // cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : m_browser.rowCount();
}

int LibraryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : library::kLibraryColumnCount;
}

QVariant LibraryTableModel::data(const QModelIndex& index, int role) const
{
    // An index past the browser's present rows gives an empty value and never reaches cellText.
    if (!index.isValid() || index.row() >= m_browser.rowCount())
        return {};
    const auto column = static_cast<LibraryColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return fromUtf8(m_browser.cellText(index.row(), column));
    case Qt::ToolTipRole: {
        const std::string detail = m_browser.detailText(index.row());
        // An invalid QVariant makes the view show no tooltip at all.
        return detail.empty() ? QVariant() : QVariant(fromUtf8(detail));
    }
    case Qt::ForegroundRole:
        // Entries of a file that no longer opens: as they were before, greyed.
        if (m_browser.inFailedFile(index.row()))
            return QColor(Qt::gray);
        return {};
    default:
        return {};
    }
}

QVariant LibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return fromUtf8(library::LibraryBrowser::columnTitle(static_cast<LibraryColumn>(section)));
}

bool LibraryTableModel::canFetchMore(const QModelIndex& parent) const
{
    // The view asks this when it nears the end of the rows and then calls fetchMore, so a long
    // result arrives page by page as the user scrolls.
    return !parent.isValid() && m_browser.canFetchMore();
}

void LibraryTableModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_browser.canFetchMore())
        return;
    const int before = m_browser.rowCount();
    m_browser.fetchMore();
    if (m_browser.rowCount() > before) {
        beginInsertRows({}, before, m_browser.rowCount() - 1);
        endInsertRows();
    }
}

void LibraryTableModel::sort(int column, Qt::SortOrder order)
{
    // The view calls this on a header click and from sortByColumn. Since every row may change its
    // place, the change is announced as a reset, which also drops the selection and the current
    // row.
    reload([&] { m_browser.sortBy(static_cast<LibraryColumn>(column), order == Qt::DescendingOrder); });
}

Qt::ItemFlags LibraryTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The view starts a drag only from cells with this flag, even when dragging is enabled on the
    // table itself.
    if (index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList LibraryTableModel::mimeTypes() const
{
    return {QString::fromUtf8(kItemsMimeType.data(), static_cast<qsizetype>(kItemsMimeType.size()))};
}

QMimeData* LibraryTableModel::mimeData(const QModelIndexList& indexes) const
{
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid())
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    // Whole rows are selected, so a row comes as one index per column. Rows 4, 4, 2, 2 are sorted
    // to 2, 2, 4, 4 and end as 2, 4; unique drops only neighbours, which is why the sort must come
    // first.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const library::CarryOutcome outcome = m_browser.carry(rows);
    if (!outcome.items) {
        // A null result keeps the view from starting a drag, so the reason goes out through
        // m_refused, which the window shows in its status line.
        if (m_refused)
            m_refused(outcome.message);
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes = encodeCarriedItems(*outcome.items);
    auto* data = new QMimeData;
    // FormDragDrop reads this same format and encoding. The data carries no kSourceFormat, so no
    // form list takes it for its own drag, and a drop there copies instead of moving.
    data->setData(mimeTypes().front(),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    return data;
}

// Runs a change that replaces or reorders the browser's rows between the two reset signals. The
// end signal is sent even when the change throws, since views must not be left inside a reset; the
// exception then goes on to the caller, where guarded can report it.
void LibraryTableModel::reload(const std::function<void()>& change)
{
    beginResetModel();
    try {
        change();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

// Has all fetched rows drawn anew without a reset, so selection, current row and scroll position
// stay. Use it only when the number and order of the rows are unchanged. With no rows there is no
// valid index to name, hence the check.
void LibraryTableModel::rowsChanged()
{
    if (m_browser.rowCount() > 0)
        emit dataChanged(index(0, 0), index(m_browser.rowCount() - 1, library::kLibraryColumnCount - 1));
}

// --- the window ---

LibraryWindow::LibraryWindow(CMDIApp& app, const std::string& databasePath, library::ScanThread& scan,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_app(app),
      m_databasePath(databasePath),
      m_browser(std::make_unique<library::LibraryBrowser>(databasePath)),
      m_scan(&scan)
{
    setWindowTitle(tr("Library"));
    setObjectName("library");
    resize(820, 520);

    m_search = new QLineEdit(this);
    m_search->setObjectName("search");
    m_search->setPlaceholderText(tr("Search names"));
    m_search->setClearButtonEnabled(true);

    m_kind = new QComboBox(this);
    m_kind->setObjectName("kind");
    // The data -1 stands for no restriction. applyFilters reads the data of the chosen item, not
    // its position in the box.
    m_kind->addItem(tr("All kinds"), -1);
    for (const auto& [name, kind] : {std::pair{"Program", BankKind::Program}, {"Combination", BankKind::Combination},
                                     {"Solo", BankKind::Solo}, {"Drum Kit", BankKind::Drums}})
        m_kind->addItem(tr(name), static_cast<int>(kind));
    m_bank = new QComboBox(this);
    m_bank->setObjectName("bank");
    m_bank->addItem(tr("All banks"), -1);
    // Banks without names are left out, so a position in the box is not a bank number; the number
    // travels as the item's data.
    for (int bank = 0; bank < kBankCount; ++bank)
        if (hasNames(bank))
            m_bank->addItem(fromUtf8(kBanks[static_cast<std::size_t>(bank)].label), bank);
    m_category = new QLineEdit(this);
    m_category->setObjectName("category");
    m_category->setPlaceholderText(tr("Category"));
    m_multisample = new QLineEdit(this);
    m_multisample->setObjectName("multisample");
    m_multisample->setPlaceholderText(tr("Multisample"));
    m_kit = new QLineEdit(this);
    m_kit->setObjectName("kit");
    m_kit->setPlaceholderText(tr("Drum kit"));
    m_favourites = new QCheckBox(tr("Favourites"), this);
    m_favourites->setObjectName("favourites");
    m_tag = new QComboBox(this);
    m_tag->setObjectName("tag");
    m_tag->setEditable(true);
    m_tag->setPlaceholderText(tr("Tag"));

    m_model = new LibraryTableModel(*m_browser, this);
    m_model->setRefusal([this](const std::string& why) {
        m_message = fromUtf8(why);
        showStatus();
    });
    m_table = new QTableView(this);
    m_table->setObjectName("sounds");
    // Must come before the connection to selectionModel() further down, because setModel gives the
    // table a new selection model. The column widths, too, can be set only once the model has
    // supplied the columns.
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selected sounds drag onto a document's list, always as a copy.
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragOnly);
    m_table->setDefaultDropAction(Qt::CopyAction);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(static_cast<int>(LibraryColumn::Name), Qt::AscendingOrder);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(static_cast<int>(LibraryColumn::Name), 160);
    m_table->setColumnWidth(static_cast<int>(LibraryColumn::File), 240);

    m_tags = new QLineEdit(this);
    m_tags->setObjectName("tags");
    m_tags->setPlaceholderText(tr("Tags, with commas between them"));
    m_comment = new QLineEdit(this);
    m_comment->setObjectName("comment");
    m_comment->setPlaceholderText(tr("Comment"));
    m_detail = new QLabel(this);
    m_detail->setObjectName("detail");
    m_status = new QLabel(this);
    m_status->setObjectName("status");

    const auto button = [this](const QString& text, const char* name, const std::function<void()>& run) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, run);
        return b;
    };

    auto* filters = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_kind, m_bank, m_category, m_multisample, m_kit, m_favourites, m_tag})
        filters->addWidget(w);
    auto* commands = new QHBoxLayout;
    commands->addWidget(button(tr("&Open"), "open", [this] { openCurrent(); }));
    commands->addWidget(button(tr("&Copy"), "copy", [this] { copySelected(); }));
    commands->addWidget(button(tr("&Where Else"), "whereElse", [this] { showWhereElse(); }));
    commands->addWidget(button(tr("&Favourite"), "favourite", [this] { toggleFavourite(); }));
    commands->addStretch();
    commands->addWidget(button(tr("&Add Folder..."), "addFolder", [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("Add Folder"));
        if (!folder.isEmpty())
            addFolder(folder);
    }));
    commands->addWidget(button(tr("&Remove Folder..."), "removeFolder", [this] { removeFolder(); }));
    commands->addWidget(button(tr("&Rescan"), "rescan", [this] { rescan(); }));
    auto* marks = new QHBoxLayout;
    marks->addWidget(new QLabel(tr("Tags:"), this));
    marks->addWidget(m_tags, 1);
    marks->addWidget(new QLabel(tr("Comment:"), this));
    marks->addWidget(m_comment, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_detail);
    layout->addLayout(marks);
    layout->addLayout(commands);
    layout->addWidget(m_status);

    // Typing filters at once: the query asks for one page only.
    connect(m_search, &QLineEdit::textChanged, this, &LibraryWindow::applyFilters);
    connect(m_category, &QLineEdit::textChanged, this, &LibraryWindow::applyFilters);
    connect(m_multisample, &QLineEdit::textChanged, this, &LibraryWindow::applyFilters);
    connect(m_kit, &QLineEdit::textChanged, this, &LibraryWindow::applyFilters);
    connect(m_tag, &QComboBox::currentTextChanged, this, &LibraryWindow::applyFilters);
    // The fixed entries were added before these connections, so filling the two boxes does not run
    // a query.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &LibraryWindow::applyFilters);
    connect(m_bank, &QComboBox::currentIndexChanged, this, &LibraryWindow::applyFilters);
    connect(m_favourites, &QCheckBox::toggled, this, &LibraryWindow::applyFilters);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // In the favourite column a double click flips the mark; in any other it opens the sound.
        if (index.column() == static_cast<int>(LibraryColumn::Favourite))
            toggleFavourite();
        else
            openCurrent();
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &LibraryWindow::currentChanged);
    // A reset drops the current row without emitting currentRowChanged, so the tag, comment and
    // detail fields would go on showing the old sound without this connection.
    connect(m_model, &QAbstractItemModel::modelReset, this, &LibraryWindow::currentChanged);
    connect(m_tags, &QLineEdit::editingFinished, this, [this] {
        const QModelIndex current = m_table->currentIndex();
        // editingFinished also comes when the field merely loses the focus. isModified is true
        // only after typing, as setText in currentChanged clears it, so just passing through the
        // field writes nothing to the catalog.
        if (current.isValid() && m_tags->isModified()) {
            guarded([&] {
                m_browser->setTags(current.row(), toUtf8(m_tags->text()));
                refreshTagChoices();
            });
            m_tags->setModified(false);
        }
    });
    connect(m_comment, &QLineEdit::editingFinished, this, [this] {
        const QModelIndex current = m_table->currentIndex();
        if (current.isValid() && m_comment->isModified()) {
            guarded([&] { m_browser->setComment(current.row(), toUtf8(m_comment->text())); });
            m_comment->setModified(false);
        }
    });

    // Enter in the table or the search field opens the current sound; the
    // keys of the commands work anywhere in the window.
    connect(m_search, &QLineEdit::returnPressed, this, &LibraryWindow::openCurrent);
    // Works only while the table has the focus, so that Copy in one of the text fields still
    // copies the marked text there.
    auto* copyKey = new QShortcut(QKeySequence::Copy, m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, this, &LibraryWindow::copySelected);
    auto* starKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    connect(starKey, &QShortcut::activated, this, &LibraryWindow::toggleFavourite);
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] { m_search->setFocus(); m_search->selectAll(); });
    auto* openKey = new QShortcut(QKeySequence(Qt::Key_Return), m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(openKey, &QShortcut::activated, this, &LibraryWindow::openCurrent);
    // Qt tells the Enter key of the keypad from Return, so each needs a shortcut of its own.
    auto* enterKey = new QShortcut(QKeySequence(Qt::Key_Enter), m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enterKey, &QShortcut::activated, this, &LibraryWindow::openCurrent);

    m_scanTimer = new QTimer(this);
    // Ten looks a second keep the progress count moving and notice the end of a scan soon after it
    // comes.
    m_scanTimer->setInterval(100);
    connect(m_scanTimer, &QTimer::timeout, this, &LibraryWindow::pollScan);
    m_watcher = new QFileSystemWatcher(this);
    // This closes a circle: a changed folder starts a scan, pollScan takes its result and calls
    // watchFolders, and the watcher then covers the folders as the catalog knows them after that
    // scan.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { rescan(); });

    refreshTagChoices();
    m_tag->setCurrentIndex(-1);
    m_model->reload([this] { m_browser->refresh(); });
    if (!m_browser->catalog().notice().empty())
        m_message = fromUtf8(m_browser->catalog().notice());
    watchFolders();
    listFailedFiles();
    // The folders may have changed since the last scan; one that runs
    // already (the program's start) is followed by another.
    if (!m_scan->running())
        rescan();
    else
        m_scanTimer->start();
    showStatus();
}

LibraryWindow::~LibraryWindow() = default;

// Runs body and shows a SqliteError in the status line instead of letting it escape into Qt's
// event loop. The steps of body after the failing one are skipped; other exceptions pass through.
// Calls may nest: an inner one handles its own error, and the outer body then carries on.
void LibraryWindow::guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const library::SqliteError& e) {
        // Another writer held the catalog too long, or the file failed: said
        // in the status line; the files themselves are never touched.
        m_message = e.busy() ? tr("The library is in use by another program; try again.")
                             : tr("The library could not be read: %1").arg(fromUtf8(e.what()));
        showStatus();
    }
}

void LibraryWindow::applyFilters()
{
    guarded([&] {
        // Starts from the present query, so whatever these fields do not set is kept.
        library::LibraryQuery query = m_browser->query();
        query.text = toUtf8(m_search->text());
        query.kind = m_kind->currentData().toInt();
        query.bank = m_bank->currentData().toInt();
        query.category = toUtf8(m_category->text().trimmed());
        bool ok = false;
        const int multisample = m_multisample->text().trimmed().toInt(&ok);
        // Only a whole number from 0 up restricts the result: \"12\" gives 12 and \"0\" gives 0,
        // while an empty field, \"abc\" and \"-3\" all give -1, no restriction. ok is set anew by
        // each toInt, so the kit below is judged by its own text.
        query.multisample = ok && multisample >= 0 ? multisample : -1;
        const int kit = m_kit->text().trimmed().toInt(&ok);
        query.kit = ok && kit >= 0 ? kit : -1;
        query.favourite = m_favourites->isChecked();
        query.tag = toUtf8(m_tag->currentText().trimmed());
        m_model->reload([&] { m_browser->setQuery(query); });
        // The reset left no current row. Making the first one current lets Return in the search
        // field open the top match, and through currentChanged it fills the fields below the
        // table.
        if (m_browser->rowCount() > 0)
            m_table->setCurrentIndex(m_model->index(0, 0));
        showStatus();
    });
}

// The rows that a command works on, in ascending order: rows picked as 7, 2, 5 come back as 2, 5,
// 7. With nothing selected the current row stands in, and the result is empty only when there is
// none either.
std::vector<int> LibraryWindow::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    if (rows.empty() && m_table->currentIndex().isValid())
        rows.push_back(m_table->currentIndex().row());
    return rows;
}

void LibraryWindow::currentChanged()
{
    guarded([&] {
        const QModelIndex current = m_table->currentIndex();
        // The current index is checked against the browser's rows as well, since the calls below
        // take a bare row number.
        const bool has = current.isValid() && current.row() < m_browser->rowCount();
        m_tags->setEnabled(has);
        m_comment->setEnabled(has);
        m_tags->setText(has ? fromUtf8(m_browser->tagsText(current.row())) : QString());
        m_comment->setText(has ? fromUtf8(m_browser->comment(current.row())) : QString());
        // The fields now show what the catalog holds. A mark left from earlier typing would make
        // the next editingFinished write the text to this row.
        m_tags->setModified(false);
        m_comment->setModified(false);
        m_detail->setText(has ? fromUtf8(m_browser->detailText(current.row())) : QString());
        showStatus();
    });
}

void LibraryWindow::openCurrent()
{
    guarded([&] {
        const QModelIndex current = m_table->currentIndex();
        if (!current.isValid())
            return;
        // The main window comes to the front only after a successful open. A library window made
        // without a parent has no frame to raise.
        if (m_browser->openAt(m_app, current.row())) {
            if (QWidget* frame = parentWidget()) {
                frame->raise();
                frame->activateWindow();
            }
        }
    });
}

void LibraryWindow::copySelected()
{
    guarded([&] {
        const std::vector<int> rows = selectedRows();
        const library::CopyOutcome outcome = m_browser->copy(m_app.GetClipboard(), rows);
        m_message = fromUtf8(outcome.message);
        showStatus();
    });
}

void LibraryWindow::showWhereElse()
{
    guarded([&] {
        const QModelIndex current = m_table->currentIndex();
        if (!current.isValid())
            return;
        QDialog dialog(this);
        dialog.setObjectName("whereElseDialog");
        dialog.setWindowTitle(tr("Where Else"));
        auto* list = new QListWidget(&dialog);
        list->setObjectName("places");
        const std::vector<library::Sound> places = m_browser->whereElseSounds(current.row());
        // Line n of the list must describe places[n], because the double click uses the row number
        // as an index into places. Both calls therefore ask about the same current row.
        for (const std::string& line : m_browser->whereElse(current.row()))
            list->addItem(fromUtf8(line));
        // A double click opens the file at that place.
        connect(list, &QListWidget::itemDoubleClicked, &dialog, [&](QListWidgetItem* item) {
            const int at = list->row(item);
            if (at >= 0 && at < static_cast<int>(places.size())
                && library::LibraryBrowser::openSound(m_app, places[static_cast<std::size_t>(at)]))
                dialog.accept();
        });
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(tr("The same sound is in (a double click opens it there):"), &dialog));
        layout->addWidget(list);
        layout->addWidget(buttons);
        dialog.resize(560, 300);
        // exec returns only when the dialog is closed, so the lambda's references to list and
        // places stay valid for as long as it can be called.
        dialog.exec();
    });
}

void LibraryWindow::toggleFavourite()
{
    guarded([&] {
        // The rows keep their places after this, so rowsChanged is enough and the user's selection
        // survives for a second toggle.
        m_browser->toggleFavourite(selectedRows());
        m_model->rowsChanged();
    });
}

void LibraryWindow::addFolder(const QString& folder)
{
    guarded([&] {
        m_browser->catalog().addFolder(DocumentFile::fullPath(toUtf8(folder)));
        // watchFolders catches its own database errors, so the scan below starts even when the
        // watch could not be renewed.
        watchFolders();
        rescan();
    });
}

void LibraryWindow::removeFolder()
{
    guarded([&] {
        const std::vector<std::string> folders = m_browser->catalog().folders();
        if (folders.empty())
            return;
        QDialog dialog(this);
        dialog.setObjectName("removeFolderDialog");
        dialog.setWindowTitle(tr("Remove Folder"));
        auto* list = new QListWidget(&dialog);
        for (const std::string& folder : folders)
            list->addItem(fromUtf8(folder));
        // Preselects a folder, so that OK has something to act on at once.
        list->setCurrentRow(0);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(list);
        layout->addWidget(buttons);
        // Cancel and closing the dialog both end here with the catalog unchanged.
        if (dialog.exec() != QDialog::Accepted || !list->currentItem())
            return;
        // The folder is identified by the item's text alone, so the list must show the paths
        // exactly as the catalog gave them, without shortening or decoration.
        m_browser->catalog().removeFolder(toUtf8(list->currentItem()->text()));
        watchFolders();
        // The rows are read again from the catalog at once; no scan is started for a removal.
        m_model->reload([this] { m_browser->refresh(); });
        showStatus();
    });
}

// Starts the scan and returns without waiting for it; the timer's pollScan picks up the result. It
// serves the button, a newly added folder, the watcher and the opening of the window alike.
// Starting a timer that already runs merely restarts its interval.
void LibraryWindow::rescan()
{
    m_scan->start();
    m_scanTimer->start();
    showStatus();
}

void LibraryWindow::pollScan()
{
    guarded([&] {
        library::ScanSummary summary;
        std::string error;
        // True when there is a finished scan to take. On the other ticks only the progress in the
        // status line is brought up to date.
        if (m_scan->takeFinished(summary, error)) {
            m_model->reload([this] { m_browser->refresh(); });
            watchFolders();
            listFailedFiles();
            // One message is shown, the gravest first: an error of the scan as a whole, then a
            // notice, then the number of unreadable files, whose reasons listFailedFiles has just
            // put into the tooltip.
            if (!error.empty())
                m_message = fromUtf8(error);
            else if (!summary.notice.empty())
                m_message = fromUtf8(summary.notice);
            else if (!summary.failures.empty())
                m_message = summary.failures.size() == 1
                    ? tr("1 file could not be read; hold the pointer here for why")
                    : tr("%1 files could not be read; hold the pointer here for why").arg(summary.failures.size());
        }
        // Asked after takeFinished and on every tick, so the timer goes on as long as a scan runs
        // and stops by itself afterwards.
        if (!m_scan->running())
            m_scanTimer->stop();
        showStatus();
    });
}

// Fills the tag box from the catalog again while keeping what the user typed, since that text is
// part of the present filter.
void LibraryWindow::refreshTagChoices()
{
    const QString typed = m_tag->currentText();
    // Clearing and refilling change the box's text. Without the blocker each change would reach
    // applyFilters, which would query with a half-filled box and reset the table.
    const QSignalBlocker quiet(m_tag);
    m_tag->clear();
    for (const std::string& tag : m_browser->catalog().allTags())
        m_tag->addItem(fromUtf8(tag));
    // Choosing no entry also empties the edit field, so the typed text has to be put back after
    // this, not before.
    m_tag->setCurrentIndex(-1);
    m_tag->setEditText(typed);
}

void LibraryWindow::listFailedFiles()
{
    // The files that could not be read, each with why, where the status line's note points.
    QStringList lines;
    for (const library::CatalogFile& file : m_browser->catalog().failedFiles())
        lines.append(fromUtf8(file.error));
    // With no failed files the joined text is empty, which removes the tooltip of an earlier scan.
    m_status->setToolTip(lines.join('\n'));
}

void LibraryWindow::showStatus()
{
    // Builds the line from up to three parts: the result text, the progress while a scan runs, and
    // the last message. With 3 of 10 files read the middle part is \"scanning: 3 of 10 files
    // read\".
    QString text = fromUtf8(m_browser->resultText());
    if (m_scan && m_scan->running()) {
        const library::ScanProgress progress = m_scan->progress();
        text += tr(" \u2014 scanning: %1 of %2 files read").arg(progress.done).arg(progress.total);
    }
    if (!m_message.isEmpty())
        text += " \u2014 " + m_message;
    m_status->setText(text);
}

void LibraryWindow::watchFolders()
{
    guarded([&] {
        // The old watches go first, so that a folder removed from the catalog no longer starts
        // scans. Both lists are checked because Qt prints a warning when it is handed an empty
        // one.
        if (!m_watcher->directories().isEmpty())
            m_watcher->removePaths(m_watcher->directories());
        // The folders added and every folder below them that holds a file: a
        // change anywhere in them starts a rescan.
        QStringList folders;
        for (const std::string& folder : m_browser->catalog().watchedFolders())
            folders.append(fromUtf8(folder));
        if (!folders.isEmpty())
            m_watcher->addPaths(folders);
    });
}

} // namespace quorvex
