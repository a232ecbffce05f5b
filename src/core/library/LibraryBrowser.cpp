/*
 * Keeps the Library table's rows in memory and carries out the commands on them. A change of
 * query, text or sorting ends in load(), which asks the catalog for one page and replaces or
 * extends m_rows. The commands take row numbers that index m_rows unchecked, so a number is good
 * only until the next load that replaces the rows. Copy and drag share read(), which takes the
 * records from the files themselves, not from the catalog. Stars, tags and comments are written to
 * the catalog under the sound's identity, so one change reaches every copy of it.
 */
#include "LibraryBrowser.h"

// core
#include "Scanner.h"
#include "core/app/CMDIApp.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"
#include "core/reports/DocumentListing.h"
#include "core/view/CMyFormView.h"
#include "core/view/ItemClipboard.h"

// std
#include <algorithm>
#include <map>
#include <set>

namespace quorvex::library {

namespace {

/// Rows loaded at a time: the first page is what typing shows at once.
constexpr int kPageSize = 200;

// Strips spaces only; tabs and other white space stay.
std::string trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    return text;
}

} // namespace

std::vector<std::string> tagsFromText(const std::string& text)
{
    std::vector<std::string> tags;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma this is text.size(), so start becomes size + 1 and the loop
        // ends. A text that ends in a comma gives one last empty piece, which is dropped.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string tag = trimmed(text.substr(start, comma - start));
        // Compared letter by letter: "Bass" and "bass" stay two tags, while "a,,a" gives just "a".
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(std::move(tag));
        start = comma + 1;
    }
    return tags;
}

// No search runs here: the table stays empty until setQuery, setText, sortBy or refresh is called.
LibraryBrowser::LibraryBrowser(const std::string& databasePath) : m_catalog(std::make_unique<Catalog>(databasePath))
{
    m_query.limit = kPageSize;
}

void LibraryBrowser::setQuery(const LibraryQuery& query)
{
    m_query = query;
    // The caller's limit is overruled, and load() sets the offset itself.
    m_query.limit = kPageSize;
    load(false);
}

void LibraryBrowser::setText(const std::string& text)
{
    m_query.text = text;
    load(false);
}

void LibraryBrowser::sortBy(LibraryColumn column, bool descending)
{
    // Indexed by the column's value, so the order must follow LibraryColumn. Place is chosen
    // before the lookup.
    static constexpr SortColumn kSorts[] = {SortColumn::Name, SortColumn::Kind, SortColumn::Category,
                                            SortColumn::File, SortColumn::Name, SortColumn::Favourite};
    m_query.sort = column == LibraryColumn::Place ? SortColumn::Place : kSorts[static_cast<int>(column)];
    m_query.descending = descending;
    load(false);
}

void LibraryBrowser::refresh()
{
    load(false);
}

void LibraryBrowser::fetchMore()
{
    if (m_more)
        load(true);
}

void LibraryBrowser::load(bool append)
{
    // Checked only here, so after a scan has put the indexes back, a refresh is needed to bring
    // the rows back.
    m_building = !m_catalog->indexed();
    if (m_building) {
        m_rows.clear();
        m_more = false;
        return;
    }
    LibraryQuery page = m_query;
    // The rows already loaded are the offset: with 200 loaded, the next page starts at the 201st
    // match.
    page.offset = append ? static_cast<int>(m_rows.size()) : 0;
    // One more than a page, to know whether more follow.
    page.limit = kPageSize + 1;
    std::vector<Sound> found = m_catalog->search(page);
    // With 201 found, the last is dropped and m_more is set. The dropped row comes back as the
    // first of the next page, since the offset counts only the rows kept.
    m_more = static_cast<int>(found.size()) > kPageSize;
    if (m_more)
        found.pop_back();
    // Cleared only after the search has returned, so a search that throws leaves the old rows in
    // place.
    if (!append)
        m_rows.clear();
    m_rows.insert(m_rows.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

std::string LibraryBrowser::columnTitle(LibraryColumn column)
{
    switch (column) {
    case LibraryColumn::Name: return "Name";
    case LibraryColumn::Kind: return "Kind";
    case LibraryColumn::Categories: return "Categories";
    case LibraryColumn::File: return "File";
    case LibraryColumn::Place: return "Place";
    case LibraryColumn::Favourite: return "Favourite";
    }
    return {};
}

std::string LibraryBrowser::cellText(int row, LibraryColumn column) const
{
    const Sound& s = sound(row);
    switch (column) {
    case LibraryColumn::Name:
        return trimmed(s.name);
    case LibraryColumn::Kind:
        return kindText(s.bank);
    case LibraryColumn::Categories:
        // With one of the two empty, joining them gives the other alone, without a stray comma.
        if (s.category.empty() || s.userCategory.empty())
            return s.category + s.userCategory;
        return s.category + ", " + s.userCategory;
    case LibraryColumn::File:
        return s.path;
    case LibraryColumn::Place:
        return reports::itemLabel(s.bank, s.number);
    case LibraryColumn::Favourite:
        return s.favourite ? "\u2605" : "";
    }
    return {};
}

std::string LibraryBrowser::detailText(int row) const
{
    const Sound& s = sound(row);
    std::string text;
    // A combination's timbres go before a kit. Kit 0 is a real kit; only -1 means none.
    if (!s.plays.empty())
        text = "Plays " + s.plays + ".";
    else if (s.kit >= 0)
        text = "Plays drum kit " + std::to_string(s.kit) + ".";
    if (!s.fileError.empty())
        text += (text.empty() ? "" : " ") + s.fileError;
    return text;
}

std::string LibraryBrowser::resultText() const
{
    // Must come before the test for no rows: load() empties the rows while the indexes are away,
    // which would otherwise read as no match.
    if (m_building)
        return "The library is being built; search comes back when the scan ends.";
    if (m_rows.empty())
        return "No sound matches.";
    const std::string count = std::to_string(m_rows.size());
    if (m_more)
        return count + " sounds shown, more below";
    return m_rows.size() == 1 ? "1 sound" : count + " sounds";
}

bool LibraryBrowser::openAt(CMDIApp& app, int row)
{
    return openSound(app, sound(row));
}

bool LibraryBrowser::openSound(CMDIApp& app, const Sound& s)
{
    CMDIDoc* doc = app.OpenDocumentFile(s.path);
    if (!doc)
        return false;
    CMyFormView* view = app.GetActiveView();
    // The active view may show another document, so it is used only if it belongs to this one;
    // otherwise the document's first view is taken.
    if (!view || view->GetDocument() != doc) {
        const std::vector<CMyFormView*> views = app.GetViews(*doc);
        if (views.empty())
            return false;
        view = views.front();
    }
    return view->ShowItem(s.bank, s.number);
}

CarryOutcome LibraryBrowser::read(std::span<const int> rows, const std::string& command, const std::string& done)
{
    CarryOutcome outcome;
    if (rows.empty()) {
        outcome.message = "No sound is selected.";
        return outcome;
    }
    // The kinds are compared before any file is opened, so a mixed selection is refused without
    // reading. Two banks of the same kind pass, and the first row's bank stands for them all.
    const BankKind kind = kBanks[static_cast<std::size_t>(sound(rows.front()).bank)].kind;
    for (int row : rows)
        if (kBanks[static_cast<std::size_t>(sound(row).bank)].kind != kind) {
            outcome.message = command + " takes sounds of one kind at a time.";
            return outcome;
        }
    // Each file is read once, however many of its sounds are taken.
    std::map<std::string, std::unique_ptr<CMDIDoc>> documents;
    CarriedItems items;
    items.bank = sound(rows.front()).bank;
    std::vector<bool> marks;
    for (int row : rows) {
        const Sound& s = sound(row);
        // A path met for the first time gets an empty pointer here, which marks the file as not
        // yet read.
        auto& doc = documents[s.path];
        if (!doc) {
            doc = std::make_unique<CMDIDoc>();
            try {
                openDocument(*doc, s.path);
            } catch (const FileError& e) {
                outcome.message = e.message();
                // The path is put in front only when the message doesn't name it already.
                if (outcome.message.find(e.path()) == std::string::npos)
                    outcome.message = e.path() + ": " + outcome.message;
                return outcome;
            }
        }
        const RecordStore* store = bankStore(*doc, s.bank);
        // The order matters: the bank and the number are checked before soundIdentity reads the
        // record. The identity leaves the name out, so a sound that was only renamed in its file
        // still passes.
        if (!store || static_cast<std::size_t>(s.number) >= store->size()
            || soundIdentity(*doc, s.bank, s.number) != s.identity) {
            outcome.message = s.path + " has changed since the library read it; nothing was " + done + ".";
            return outcome;
        }
        const std::uint8_t* bytes = store->recordBytes(static_cast<std::size_t>(s.number));
        // The bytes are copied, because the documents are gone when this method returns.
        items.records.emplace_back(bytes, bytes + store->recordSize());
        items.positions.push_back(CarriedItems::kNoPosition);
        marks.push_back(store->isPlaceholder(static_cast<std::size_t>(s.number)));
    }
    // The marks are handed over only if at least one record is a placeholder; they then run
    // parallel to the records.
    if (std::find(marks.begin(), marks.end(), true) != marks.end())
        items.placeholders = std::move(marks);
    // Set only once every row has passed, so a single refused row means nothing is carried.
    outcome.items = std::move(items);
    return outcome;
}

CopyOutcome LibraryBrowser::copy(ItemClipboard& clipboard, std::span<const int> rows)
{
    CarryOutcome read = this->read(rows, "Copy", "copied");
    CopyOutcome outcome;
    // The clipboard is untouched up to here, so a refused copy keeps what it held before.
    if (!read.items) {
        outcome.message = std::move(read.message);
        return outcome;
    }
    clipboard.clipboardItems = std::move(read.items->records);
    clipboard.clipboardPlaceholders = std::move(read.items->placeholders);
    // Cleared so that nothing from an earlier copy stays beside the new records.
    clipboard.clipboardPlayed.clear();
    clipboard.clipboardBank = read.items->bank;
    outcome.copied = static_cast<int>(rows.size());
    outcome.message = outcome.copied == 1 ? "1 sound copied" : std::to_string(outcome.copied) + " sounds copied";
    return outcome;
}

CarryOutcome LibraryBrowser::carry(std::span<const int> rows)
{
    return read(rows, "A drag", "dragged");
}

std::vector<Sound> LibraryBrowser::whereElseSounds(int row)
{
    return m_catalog->whereElse(sound(row).identity);
}

std::vector<std::string> LibraryBrowser::whereElse(int row)
{
    std::vector<std::string> lines;
    for (const Sound& s : whereElseSounds(row))
        lines.push_back(s.path + "\t" + reports::itemLabel(s.bank, s.number) + "\t" + trimmed(s.name));
    return lines;
}

void LibraryBrowser::toggleFavourite(std::span<const int> rows)
{
    if (rows.empty())
        return;
    // With two of three rows starred, all three are turned on; a second call turns them all off.
    const bool allOn = std::all_of(rows.begin(), rows.end(), [&](int row) { return sound(row).favourite; });
    // A set, so rows that hold the same sound in several files cause one write.
    std::set<std::uint64_t> identities;
    for (int row : rows)
        identities.insert(sound(row).identity);
    {
        // Closed before the rows are changed: if a write throws, the loaded rows keep their old
        // stars. The rows are not searched or sorted anew, so an unstarred one stays in a
        // favourites list until the next load.
        Transaction transaction(m_catalog->database());
        for (std::uint64_t identity : identities)
            m_catalog->setFavourite(identity, !allOn);
        transaction.commit();
    }
    // Every loaded row of the same sounds shows the new star.
    for (Sound& s : m_rows)
        if (identities.count(s.identity))
            s.favourite = !allOn;
}

std::string LibraryBrowser::tagsText(int row)
{
    std::string text;
    for (const std::string& tag : m_catalog->tags(sound(row).identity))
        text += (text.empty() ? "" : ", ") + tag;
    return text;
}

// With "bass, dark" stored, the text "dark, Pad" removes bass, then adds dark and Pad. An empty
// text removes every tag.
void LibraryBrowser::setTags(int row, const std::string& text)
{
    const std::uint64_t identity = sound(row).identity;
    const std::vector<std::string> wanted = tagsFromText(text);
    // One transaction holds the removals and the additions, so they are committed together.
    Transaction transaction(m_catalog->database());
    for (const std::string& tag : m_catalog->tags(identity))
        if (std::find(wanted.begin(), wanted.end(), tag) == wanted.end())
            m_catalog->removeTag(identity, tag);
    for (const std::string& tag : wanted)
        m_catalog->addTag(identity, tag);
    transaction.commit();
}

void LibraryBrowser::setComment(int row, const std::string& text)
{
    m_catalog->setComment(sound(row).identity, text);
}

} // namespace quorvex::library
