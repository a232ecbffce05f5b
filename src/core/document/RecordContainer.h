#pragma once

// core
#include "Records.h"

// std
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvex {

/// The byte-level face of a record container, the same for every record kind.
/// Bank access works through it, so one code path serves all eleven banks.
/// Reading a record (recordBytes, operator[]) checks no index: callers pass
/// positions below size(). Insert and remove refuse places the container does
/// not have, so that no record is ever made up or lost by a wrong position.
class RecordStore {
public:
    virtual ~RecordStore() = default;

    [[nodiscard]] virtual std::size_t size() const = 0;
    [[nodiscard]] virtual std::size_t recordSize() const = 0;
    /// Pointer to the first byte of record i; valid until the container next grows.
    [[nodiscard]] virtual std::uint8_t* recordBytes(std::size_t i) = 0;
    [[nodiscard]] virtual const std::uint8_t* recordBytes(std::size_t i) const = 0;
    virtual void resize(std::size_t n) = 0;
    /// Appends a copy of recordSize() bytes.
    virtual void appendBytes(const std::uint8_t* record) = 0;
    /// Inserts k copies of the recordSize() bytes at i (i == size() appends);
    /// an i beyond the end changes nothing.
    virtual void insertBytes(std::size_t i, std::size_t k, const std::uint8_t* record) = 0;
    /// Removes records i to i + k - 1; a run that reaches beyond the end changes nothing.
    virtual void remove(std::size_t i, std::size_t k = 1) = 0;

    /// Placeholders: records that stand at places a file left empty (a .syx
    /// file's single dumps name their places, and the places between them
    /// hold placeholders). A placeholder holds a blank filler record, which a
    /// PCG file takes as an ordinary item; a .syx file and a send leave it
    /// out. The mark belongs to the record: it moves, goes and comes back with
    /// it. Records inserted, appended or added by resize are ordinary.
    [[nodiscard]] virtual bool isPlaceholder(std::size_t i) const = 0;
    /// Marks or unmarks record i; an i beyond the end changes nothing.
    virtual void setPlaceholder(std::size_t i, bool placeholder) = 0;
    /// Every record's mark, in order; empty when no record is a placeholder.
    [[nodiscard]] virtual std::vector<bool> placeholders() const = 0;
    /// Sets every record's mark: `marks` is as long as the container, or
    /// empty for none (a list of another length makes every record ordinary).
    virtual void setPlaceholders(std::vector<bool> marks) = 0;
    /// How many records are placeholders.
    [[nodiscard]] std::size_t placeholderCount() const
    {
        std::size_t n = 0;
        for (const bool mark : placeholders())
            n += mark ? 1 : 0;
        return n;
    }
};

/// An ordered, growable, contiguous array of records of one kind, indexed from 0.
template <class Record>
class RecordContainer final : public RecordStore {
public:
    [[nodiscard]] std::size_t size() const override { return m_records.size(); }
    [[nodiscard]] std::size_t recordSize() const override { return Record::kSize; }
    [[nodiscard]] bool empty() const { return m_records.empty(); }

    [[nodiscard]] Record& operator[](std::size_t i) { return m_records[i]; }
    [[nodiscard]] const Record& operator[](std::size_t i) const { return m_records[i]; }
    [[nodiscard]] Record& front() { return m_records.front(); }
    [[nodiscard]] Record& back() { return m_records.back(); }
    [[nodiscard]] const Record* begin() const { return m_records.data(); }
    [[nodiscard]] const Record* end() const { return m_records.data() + m_records.size(); }

    [[nodiscard]] std::uint8_t* recordBytes(std::size_t i) override { return m_records[i].data(); }
    [[nodiscard]] const std::uint8_t* recordBytes(std::size_t i) const override { return m_records[i].data(); }

    /// Larger: zero records are added at the end; smaller: records are dropped
    /// from the end; 0: the storage is released.
    void resize(std::size_t n) override
    {
        if (n == 0) {
            std::vector<Record>().swap(m_records);
            m_placeholders.clear();
            return;
        }
        m_records.resize(n);
        if (!m_placeholders.empty()) {
            m_placeholders.resize(n, false);
            dropMarksWhenNone();
        }
    }

    void reserve(std::size_t n) { m_records.reserve(n); }

    void append(const Record& r)
    {
        m_records.push_back(r);
        if (!m_placeholders.empty())
            m_placeholders.push_back(false);
    }

    /// Records i and later move up by k places and copies of r fill places
    /// i to i + k - 1; i == size() appends. An i beyond the end changes
    /// nothing: zero records to fill the gap would be records nobody made.
    void insert(std::size_t i, std::size_t k, const Record& r)
    {
        if (i > m_records.size())
            return;
        m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(i), k, r);
        if (!m_placeholders.empty())
            m_placeholders.insert(m_placeholders.begin() + static_cast<std::ptrdiff_t>(i), k, false);
    }

    /// Records after place i + k - 1 move down by k places; the storage is
    /// kept. A run that reaches beyond the end changes nothing.
    void remove(std::size_t i, std::size_t k = 1) override
    {
        if (i > m_records.size() || k > m_records.size() - i)
            return;
        const auto first = m_records.begin() + static_cast<std::ptrdiff_t>(i);
        m_records.erase(first, first + static_cast<std::ptrdiff_t>(k));
        if (!m_placeholders.empty()) {
            const auto mark = m_placeholders.begin() + static_cast<std::ptrdiff_t>(i);
            m_placeholders.erase(mark, mark + static_cast<std::ptrdiff_t>(k));
            dropMarksWhenNone();
        }
    }

    [[nodiscard]] bool isPlaceholder(std::size_t i) const override
    {
        return i < m_placeholders.size() && m_placeholders[i];
    }
    void setPlaceholder(std::size_t i, bool placeholder) override
    {
        if (i >= m_records.size() || isPlaceholder(i) == placeholder)
            return;
        if (m_placeholders.empty())
            m_placeholders.assign(m_records.size(), false);
        m_placeholders[i] = placeholder;
        dropMarksWhenNone();
    }
    [[nodiscard]] std::vector<bool> placeholders() const override { return m_placeholders; }
    void setPlaceholders(std::vector<bool> marks) override
    {
        m_placeholders = marks.size() == m_records.size() ? std::move(marks) : std::vector<bool>();
        dropMarksWhenNone();
    }

    void appendBytes(const std::uint8_t* record) override { append(fromBytes(record)); }
    void insertBytes(std::size_t i, std::size_t k, const std::uint8_t* record) override
    {
        insert(i, k, fromBytes(record));
    }

private:
    static Record fromBytes(const std::uint8_t* bytes)
    {
        Record r;
        std::memcpy(r.data(), bytes, Record::kSize);
        return r;
    }

    /// A bank without placeholders, as nearly every one is, keeps no marks.
    void dropMarksWhenNone()
    {
        if (std::find(m_placeholders.begin(), m_placeholders.end(), true) == m_placeholders.end())
            m_placeholders.clear();
    }

    std::vector<Record> m_records;
    std::vector<bool> m_placeholders; ///< empty, or one mark per record
};

} // namespace quorvex
