/*
 * Compares two documents record by record and turns the result into report lines, a summary or
 * JSON. compareDocuments works in three passes that share one matched flag per record and side:
 * records equal at the same place, then moved records, then whatever is still unflagged. The
 * passes must run in that order, since each takes only what the earlier ones left. The text
 * functions read the finished Comparison and rely on its kind to know which of a and b is set.
 * Record bytes are viewed in place, so both documents must stay unchanged while a comparison runs.
 */
#include "Difference.h"

// core
#include "DocumentListing.h"
#include "ListExport.h"
#include "ReportItems.h"
#include "core/document/NameText.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"

// std
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string_view>
#include <unordered_map>

namespace quorvex::reports {

namespace {

// Views the record's bytes inside the document without copying them. The length is given
// explicitly, so zero bytes count in comparisons and hashes. The store is not checked for null:
// bank must name a real bank, and number must lie below its size.
std::string_view recordView(const CMDIDoc& doc, BankIndex bank, int number)
{
    const RecordStore* store = bankStore(doc, bank);
    return {reinterpret_cast<const char*>(store->recordBytes(static_cast<std::size_t>(number))), store->recordSize()};
}

int bankSize(const CMDIDoc& doc, BankIndex bank)
{
    return static_cast<int>(bankStore(doc, bank)->size());
}

Place placeOf(const DocumentListing& listing, BankIndex bank, int number)
{
    return Place{bank, number, listing.name(bank, number)};
}

/// The place a difference is listed under.
std::pair<BankIndex, int> sortPlace(const Difference& d)
{
    // B's place wins where both exist, so a move is listed where the record ended up.
    const Place& place = d.b ? *d.b : *d.a;
    return {place.bank, place.number};
}

} // namespace

int Comparison::count(Difference::Kind kind) const
{
    return static_cast<int>(
        std::count_if(differences.begin(), differences.end(), [kind](const Difference& d) { return d.kind == kind; }));
}

Comparison compareDocuments(const CMDIDoc& a, const CMDIDoc& b, BankIndex bank)
{
    const DocumentListing listingA(a);
    const DocumentListing listingB(b);
    std::vector<BankIndex> banks;
    // A value that names no bank selects all of them. With a single bank, a record that came from
    // another bank cannot be found as moved.
    for (BankIndex k = 0; k < kBankCount; ++k)
        if (!isBank(bank) || k == bank)
            banks.push_back(k);

    Comparison result;
    // Which places of each side are accounted for, per bank.
    std::map<BankIndex, std::vector<bool>> matchedA;
    std::map<BankIndex, std::vector<bool>> matchedB;
    for (const BankIndex k : banks) {
        const int nA = bankSize(a, k);
        const int nB = bankSize(b, k);
        matchedA[k].assign(static_cast<std::size_t>(nA), false);
        matchedB[k].assign(static_cast<std::size_t>(nB), false);
        // Only numbers that both banks have can be compared here; the tail of the longer bank
        // keeps its false flags for the later passes.
        for (int i = 0; i < std::min(nA, nB); ++i) {
            if (recordView(a, k, i) == recordView(b, k, i)) {
                ++result.same;
                matchedA[k][static_cast<std::size_t>(i)] = true;
                matchedB[k][static_cast<std::size_t>(i)] = true;
            }
        }
    }

    // The records of A that did not stay where they were, by kind and bytes,
    // in place order; a record of B takes the first one still free.
    std::map<std::size_t, std::unordered_map<std::string_view, std::deque<std::pair<BankIndex, int>>>> freeInA;
    // Example: in one bank A holds X, Y and B holds Y, Z. Nothing is the same; B's Y at 0 takes
    // A's Y at 1 and has moved; X is left as only in A at 0, and Z as only in B at 1.
    for (const BankIndex k : banks)
        for (int i = 0; i < bankSize(a, k); ++i)
            if (!matchedA[k][static_cast<std::size_t>(i)])
                freeInA[listingA.recordSize(k)][recordView(a, k, i)].emplace_back(k, i);
    for (const BankIndex k : banks) {
        for (int i = 0; i < bankSize(b, k); ++i) {
            if (matchedB[k][static_cast<std::size_t>(i)])
                continue;
            // The lookup by record size lets banks of one kind exchange records; a size with
            // nothing left in A gets an empty map.
            auto& bySize = freeInA[listingB.recordSize(k)];
            const auto found = bySize.find(recordView(b, k, i));
            if (found == bySize.end() || found->second.empty())
                continue;
            const auto [fromBank, fromNumber] = found->second.front();
            // Each record of A leaves the queue once used: if A has one free copy and B has two,
            // the first in B's order has moved and the second stays unmatched.
            found->second.pop_front();
            // Without this flag the last pass would report the moved record again on A's side.
            matchedA[fromBank][static_cast<std::size_t>(fromNumber)] = true;
            matchedB[k][static_cast<std::size_t>(i)] = true;
            result.differences.push_back(
                {Difference::Moved, placeOf(listingA, fromBank, fromNumber), placeOf(listingB, k, i)});
        }
    }

    for (const BankIndex k : banks) {
        const int nA = bankSize(a, k);
        const int nB = bankSize(b, k);
        for (int i = 0; i < std::max(nA, nB); ++i) {
            // The bounds test comes first because the flags of the shorter bank end at its own
            // size.
            const bool leftA = i < nA && !matchedA[k][static_cast<std::size_t>(i)];
            const bool leftB = i < nB && !matchedB[k][static_cast<std::size_t>(i)];
            if (leftA && leftB) {
                const std::string_view ra = recordView(a, k, i);
                const std::string_view rb = recordView(b, k, i);
                // Equal pairs were flagged in the first pass, so two records that agree after the
                // name must differ in the name.
                const bool renamed = k != kBankGlobals && ra.substr(kNameLength) == rb.substr(kNameLength);
                result.differences.push_back({renamed ? Difference::Renamed : Difference::Changed,
                                              placeOf(listingA, k, i), placeOf(listingB, k, i)});
            } else if (leftA) {
                result.differences.push_back({Difference::OnlyInA, placeOf(listingA, k, i), std::nullopt});
            } else if (leftB) {
                result.differences.push_back({Difference::OnlyInB, std::nullopt, placeOf(listingB, k, i)});
            }
        }
    }
    // The moves were all appended before the last pass added its entries, so the list needs
    // sorting. Two entries can share a place, such as a move to B's 0 and A's lost record at 0;
    // the stable sort keeps the move first.
    std::stable_sort(result.differences.begin(), result.differences.end(),
                     [](const Difference& x, const Difference& y) { return sortPlace(x) < sortPlace(y); });

    // A save writes the kept bytes back after the last section, and entry 5
    // of the header as it was read when there are any.
    if (!isBank(bank)) {
        result.trailingA = {a.m_trailingBytes.size(), a.trailingProgramCount()};
        result.trailingB = {b.m_trailingBytes.size(), b.trailingProgramCount()};
        // When the bytes are equal, A's being empty answers for both sides.
        result.trailingDiffers = a.m_trailingBytes != b.m_trailingBytes
            || (!a.m_trailingBytes.empty() && a.m_header.entry5Bytes != b.m_header.entry5Bytes);
    }
    return result;
}

std::string kindText(Difference::Kind kind)
{
    switch (kind) {
    case Difference::Renamed: return "renamed";
    case Difference::Changed: return "changed";
    case Difference::OnlyInA: return "only in A";
    case Difference::OnlyInB: return "only in B";
    case Difference::Moved: return "moved";
    }
    return {};
}

std::string differenceLine(const Difference& d)
{
    const Place& place = d.b ? *d.b : *d.a;
    std::string line = itemLabel(place.bank, place.number) + "\t" + kindText(d.kind) + "\t";
    switch (d.kind) {
    case Difference::Renamed:
    case Difference::Changed:
        line += nameText(d.a->name);
        // A changed record may keep its name, which is then printed once without an arrow.
        if (d.a->name != d.b->name)
            line += " -> " + nameText(d.b->name);
        break;
    case Difference::OnlyInA: line += nameText(d.a->name); break;
    case Difference::OnlyInB: line += nameText(d.b->name); break;
    case Difference::Moved:
        // The line already starts with B's place, so only A's is added. The records are equal, so
        // the name is the same on both sides.
        line += "from " + itemLabel(d.a->bank, d.a->number) + "  " + nameText(d.b->name);
        break;
    }
    return line;
}

namespace {

std::string trailingText(const Trailing& t)
{
    if (t.bytes == 0)
        return "none";
    std::string text = std::to_string(t.bytes) + (t.bytes == 1 ? " byte" : " bytes");
    if (t.mossPrograms > 0)
        text += " (" + std::to_string(t.mossPrograms) + (t.mossPrograms == 1 ? " MOSS program)" : " MOSS programs)");
    return text;
}

} // namespace

std::string trailingLine(const Comparison& c)
{
    return "After the last section\tchanged\t" + trailingText(c.trailingA) + " -> " + trailingText(c.trailingB);
}

std::vector<std::string> differenceLines(const Comparison& comparison)
{
    std::vector<std::string> lines;
    for (const Difference& d : comparison.differences)
        lines.push_back(differenceLine(d));
    if (comparison.trailingDiffers)
        lines.push_back(trailingLine(comparison));
    return lines;
}

std::string comparisonSummary(const Comparison& c)
{
    return std::to_string(c.same) + " same, " + std::to_string(c.count(Difference::Renamed)) + " renamed, "
        + std::to_string(c.count(Difference::Changed)) + " changed, " + std::to_string(c.count(Difference::OnlyInA))
        + " only in A, " + std::to_string(c.count(Difference::OnlyInB)) + " only in B, "
        + std::to_string(c.count(Difference::Moved)) + " moved"
        + (c.trailingDiffers ? ", what follows the last section differs" : "");
}

namespace {

std::string placeJson(const std::optional<Place>& place)
{
    return place ? itemJson(place->bank, place->number, place->name) : "null";
}

std::string trailingJson(const Trailing& trailing)
{
    return "{\"bytes\": " + std::to_string(trailing.bytes) + ", \"mossPrograms\": " + std::to_string(trailing.mossPrograms)
        + "}";
}

} // namespace

std::string comparisonJson(std::string_view pathA, std::string_view pathB, const Comparison& comparison, BankIndex bank)
{
    std::string out = "{\"a\": " + jsonQuoted(pathA) + ", \"b\": " + jsonQuoted(pathB)
        + ", \"same\": " + std::to_string(comparison.same) + ", \"differences\": [";
    for (std::size_t i = 0; i < comparison.differences.size(); ++i) {
        const Difference& d = comparison.differences[i];
        // The inner parentheses make the right operand a std::string, since two C strings cannot
        // be added.
        out += (i ? ",\n  " : "\n  ") + ("{\"kind\": " + jsonQuoted(kindText(d.kind))) + ", \"a\": " + placeJson(d.a)
            + ", \"b\": " + placeJson(d.b) + "}";
    }
    out += comparison.differences.empty() ? "]" : "\n]";
    // bank has to be the value given to compareDocuments: after a single-bank comparison the
    // trailing fields hold only their defaults.
    if (!isBank(bank))
        out += ", \"afterLastSection\": {\"same\": " + std::string(comparison.trailingDiffers ? "false" : "true")
            + ", \"a\": " + trailingJson(comparison.trailingA) + ", \"b\": " + trailingJson(comparison.trailingB) + "}";
    return out + "}\n";
}

} // namespace quorvex::reports
