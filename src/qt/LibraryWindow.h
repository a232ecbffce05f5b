#pragma once

// core
#include "core/library/LibraryBrowser.h"
#include "core/library/Scanner.h"

// Qt
#include <QAbstractTableModel>
#include <QWidget>

// std
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMimeData;
class QTableView;
class QTimer;

namespace quorvex {

class CMDIApp;

/// The Library's table: draws the rows the core's LibraryBrowser gives,
/// fetching a page more as the view scrolls to the end.
class LibraryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LibraryTableModel(library::LibraryBrowser& browser, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_browser(browser) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;
    /// A drag of rows: their sounds as the drag data of item lists, copy
    /// only. None when the browser refuses them; the refusal goes to the
    /// function given to setRefusal.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    void setRefusal(std::function<void(const std::string&)> refused) { m_refused = std::move(refused); }
    /// The browser's rows changed as a whole (a new query, a refresh).
    void reload(const std::function<void()>& change);
    /// Rows of the browser changed in place (a star).
    void rowsChanged();

private:
    library::LibraryBrowser& m_browser;
    std::function<void(const std::string&)> m_refused;
};

/// The Library window: one per program, beside the document windows. A
/// search field that filters as it is typed, the filters, the table of
/// sounds and the commands on them; everything it shows and does comes
/// from core/library, it only draws and forwards.
class LibraryWindow : public QWidget {
    Q_OBJECT
public:
    /// Opens the catalog at `databasePath`, which `scan` keeps up to date (it
    /// outlives the window); throws library::SqliteError when it cannot.
    LibraryWindow(CMDIApp& app, const std::string& databasePath, library::ScanThread& scan, QWidget* parent = nullptr);
    ~LibraryWindow() override;

    [[nodiscard]] library::LibraryBrowser& browser() { return *m_browser; }
    [[nodiscard]] QLineEdit* searchField() const { return m_search; }
    [[nodiscard]] QTableView* table() const { return m_table; }
    [[nodiscard]] QLabel* statusLine() const { return m_status; }
    [[nodiscard]] library::ScanThread& scanner() { return *m_scan; }

    /// The commands, as the buttons and keys run them.
    void openCurrent();
    void copySelected();
    void showWhereElse();
    void toggleFavourite();
    void addFolder(const QString& folder);
    void removeFolder();
    void rescan();

private:
    /// Runs what reads or writes the catalog; a failure is said in the status line.
    void guarded(const std::function<void()>& body);
    void refreshTagChoices();
    void listFailedFiles();
    void applyFilters();
    void showStatus();
    void pollScan();
    void currentChanged();
    void watchFolders();
    [[nodiscard]] std::vector<int> selectedRows() const;

    CMDIApp& m_app;
    std::string m_databasePath;
    std::unique_ptr<library::LibraryBrowser> m_browser;
    library::ScanThread* m_scan;
    LibraryTableModel* m_model = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_bank = nullptr;
    QLineEdit* m_category = nullptr;
    QLineEdit* m_multisample = nullptr;
    QLineEdit* m_kit = nullptr;
    QCheckBox* m_favourites = nullptr;
    QComboBox* m_tag = nullptr;
    QTableView* m_table = nullptr;
    QLineEdit* m_tags = nullptr;
    QLineEdit* m_comment = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_scanTimer = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QString m_message; ///< the last command's word, shown beside the results
};

} // namespace quorvex
