#pragma once

// core
#include "Records.h"

// std
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvex {

/// What a bank holds at one moment, kept apart from its container (the Undo
/// history keeps these). Taking one copies nothing: the container and the
/// state share the storage until the container is next changed, and the
/// container copies it then (copy on first write). The state itself never
/// changes.
class BankState {
public:
    BankState() = default;

    /// The records, one contiguous run of bytes.
    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return m_bytes; }
    /// The storage shared, to count each held once; null for an empty bank
    /// that never had storage.
    [[nodiscard]] const void* storage() const { return m_storage.get(); }

private:
    template <class Record>
    friend class RecordContainer;
    BankState(std::shared_ptr<const void> storage, std::span<const std::uint8_t> bytes)
        : m_storage(std::move(storage)), m_bytes(bytes)
    {
    }

    std::shared_ptr<const void> m_storage;
    std::span<const std::uint8_t> m_bytes;
};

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
    /// Appends n records whose bytes the caller writes at once through the
    /// pointer returned (to the first of them): reading a file fills them
    /// without writing zeros first.
    [[nodiscard]] virtual std::uint8_t* appendForWriting(std::size_t n) = 0;

    /// What the bank holds now, shared (BankState); copies nothing.
    [[nodiscard]] virtual BankState state() const = 0;
    /// Whether the bank holds what state holds: true at once while nothing
    /// has changed it since the state was taken, else by comparing.
    [[nodiscard]] virtual bool holds(const BankState& state) const = 0;
    /// The bank holds state again, a state taken from a bank of this kind;
    /// copies nothing until the bank is next changed.
    virtual void restore(const BankState& state) = 0;
};

namespace detail {

/// Hands out memory for records without writing into it: a record that is
/// made without a value is left for its maker to fill (records are byte
/// blocks, which come to life with their storage). Copies are copies.
template <class T>
struct UnfilledAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        if constexpr (sizeof...(Args) > 0)
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

} // namespace detail

/// An ordered, growable, contiguous array of records of one kind, indexed
/// from 0. Its records are shared with the states taken of it (state()) until
/// it is next changed: every access that may write copies them first when
/// someone else still holds them, so a copy of a container, or a state kept
/// by the history, costs nothing until one of them changes.
template <class Record>
class RecordContainer final : public RecordStore {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>,
                  "records are plain byte blocks");
    using Records = std::vector<Record, detail::UnfilledAllocator<Record>>;

public:
    [[nodiscard]] std::size_t size() const override { return m_records ? m_records->size() : 0; }
    [[nodiscard]] std::size_t recordSize() const override { return Record::kSize; }
    [[nodiscard]] bool empty() const { return size() == 0; }

    [[nodiscard]] Record& operator[](std::size_t i) { return own()[i]; }
    [[nodiscard]] const Record& operator[](std::size_t i) const { return (*m_records)[i]; }
    [[nodiscard]] Record& front() { return own().front(); }
    [[nodiscard]] Record& back() { return own().back(); }
    [[nodiscard]] const Record* begin() const { return m_records ? m_records->data() : nullptr; }
    [[nodiscard]] const Record* end() const { return m_records ? m_records->data() + m_records->size() : nullptr; }

    [[nodiscard]] std::uint8_t* recordBytes(std::size_t i) override { return own()[i].data(); }
    [[nodiscard]] const std::uint8_t* recordBytes(std::size_t i) const override { return (*m_records)[i].data(); }

    /// Larger: zero records are added at the end; smaller: records are dropped
    /// from the end; 0: the storage is released.
    void resize(std::size_t n) override
    {
        if (n == 0) {
            m_records.reset();
            m_placeholders.clear();
            return;
        }
        const std::size_t old = size();
        Records& records = own();
        records.resize(n);
        if (n > old)
            std::memset(static_cast<void*>(records.data() + old), 0, (n - old) * sizeof(Record));
        if (!m_placeholders.empty()) {
            m_placeholders.resize(n, false);
            dropMarksWhenNone();
        }
    }

    std::uint8_t* appendForWriting(std::size_t n) override
    {
        Records& records = own();
        const std::size_t old = records.size();
        records.resize(old + n);
        if (!m_placeholders.empty())
            m_placeholders.resize(old + n, false);
        return reinterpret_cast<std::uint8_t*>(records.data() + old);
    }

    void reserve(std::size_t n) { own().reserve(n); }

    void append(const Record& r)
    {
        own().push_back(r);
        if (!m_placeholders.empty())
            m_placeholders.push_back(false);
    }

    /// Records i and later move up by k places and copies of r fill places
    /// i to i + k - 1; i == size() appends. An i beyond the end changes
    /// nothing: zero records to fill the gap would be records nobody made.
    void insert(std::size_t i, std::size_t k, const Record& r)
    {
        if (i > size())
            return;
        Records& records = own();
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(i), k, r);
        if (!m_placeholders.empty())
            m_placeholders.insert(m_placeholders.begin() + static_cast<std::ptrdiff_t>(i), k, false);
    }

    /// Records after place i + k - 1 move down by k places; the storage is
    /// kept. A run that reaches beyond the end changes nothing.
    void remove(std::size_t i, std::size_t k = 1) override
    {
        if (i > size() || k > size() - i)
            return;
        Records& records = own();
        const auto first = records.begin() + static_cast<std::ptrdiff_t>(i);
        records.erase(first, first + static_cast<std::ptrdiff_t>(k));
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
        if (i >= size() || isPlaceholder(i) == placeholder)
            return;
        if (m_placeholders.empty())
            m_placeholders.assign(size(), false);
        m_placeholders[i] = placeholder;
        dropMarksWhenNone();
    }
    [[nodiscard]] std::vector<bool> placeholders() const override { return m_placeholders; }
    void setPlaceholders(std::vector<bool> marks) override
    {
        m_placeholders = marks.size() == size() ? std::move(marks) : std::vector<bool>();
        dropMarksWhenNone();
    }

    void appendBytes(const std::uint8_t* record) override { append(fromBytes(record)); }
    void insertBytes(std::size_t i, std::size_t k, const std::uint8_t* record) override
    {
        insert(i, k, fromBytes(record));
    }

    [[nodiscard]] BankState state() const override
    {
        if (!m_records)
            return {};
        const auto* first = reinterpret_cast<const std::uint8_t*>(m_records->data());
        return BankState(m_records, {first, m_records->size() * sizeof(Record)});
    }

    [[nodiscard]] bool holds(const BankState& state) const override
    {
        if (state.storage() == m_records.get())
            return true;
        const std::span<const std::uint8_t> bytes = state.bytes();
        return bytes.size() == size() * sizeof(Record)
            && (bytes.empty() || std::memcmp(bytes.data(), m_records->data(), bytes.size()) == 0);
    }

    void restore(const BankState& state) override
    {
        // A state is only ever taken of a container of this record kind, and
        // is not written while shared: own() copies before any write.
        m_records = std::const_pointer_cast<Records>(std::static_pointer_cast<const Records>(state.m_storage));
        // The marks are the history's to put back (setPlaceholders); marks of
        // another length would name records that are not there.
        if (m_placeholders.size() != size())
            m_placeholders.clear();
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

    /// The records, for writing: this container's alone from here on.
    Records& own()
    {
        if (!m_records) {
            m_records = std::make_shared<Records>();
        } else if (m_records.use_count() > 1) {
            auto copy = std::make_shared<Records>();
            copy->reserve(m_records->capacity());
            copy->resize(m_records->size());
            if (!copy->empty())
                std::memcpy(static_cast<void*>(copy->data()), m_records->data(), copy->size() * sizeof(Record));
            m_records = std::move(copy);
        }
        return *m_records;
    }

    /// Shared with the states taken of it (and with copies of the
    /// container); null while the bank has never had storage.
    std::shared_ptr<Records> m_records;
    std::vector<bool> m_placeholders; ///< empty, or one mark per record
};

} // namespace quorvex
