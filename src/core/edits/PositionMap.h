#pragma once

// std
#include <vector>

namespace quorvex {

/// Where the records of one bank went during one command. It starts as the
/// bank stood (every record at its own place) and follows the command's
/// steps; afterwards it answers, for each old position, the record's new
/// position or kRemoved.
class PositionMap {
public:
    static constexpr int kRemoved = -1;

    /// A bank of count records, none moved yet.
    explicit PositionMap(int count);

    /// The record at position leaves the bank; those after it move up one place.
    void remove(int position);
    /// The record at from is taken out and put back at to, counted after the taking out.
    void move(int from, int to);
    /// The records at a and b change places.
    void swap(int a, int b);
    /// The record at position leaves the bank and a new one takes its place.
    void replace(int position);

    /// The number of records the bank held when the map began.
    [[nodiscard]] int oldCount() const { return m_oldCount; }
    /// The number of records the bank holds now.
    [[nodiscard]] int count() const { return static_cast<int>(m_origin.size()); }
    /// For each old position, the new position of its record, or kRemoved.
    [[nodiscard]] std::vector<int> oldToNew() const;

private:
    int m_oldCount;
    std::vector<int> m_origin; ///< for each current position, the old position of its record (kRemoved: a new record)
};

} // namespace quorvex
