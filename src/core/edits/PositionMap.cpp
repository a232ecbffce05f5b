/*
 * Keeps, for each current position, the old position of the record standing there, and repeats on
 * that list the steps an edit makes on its bank. Steps must arrive in the order they happen, with
 * positions as they are at that moment, since each one shifts or reorders what later ones refer
 * to. At the end oldToNew turns the list around. Steps with a position outside the list are
 * ignored.
 */
#include "PositionMap.h"

// std
#include <algorithm>
#include <numeric>
#include <utility>

namespace quorvex {

PositionMap::PositionMap(int count) : m_oldCount(count), m_origin(static_cast<std::size_t>(count > 0 ? count : 0))
{
    std::iota(m_origin.begin(), m_origin.end(), 0);
}

void PositionMap::remove(int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= m_origin.size())
        return;
    m_origin.erase(m_origin.begin() + position);
}

void PositionMap::move(int from, int to)
{
    if (from < 0 || static_cast<std::size_t>(from) >= m_origin.size() || to < 0)
        return;
    const int record = m_origin[static_cast<std::size_t>(from)];
    m_origin.erase(m_origin.begin() + from);
    // As the bank does: a place beyond the end puts the record last.
    const auto at = std::min(static_cast<std::size_t>(to), m_origin.size());
    m_origin.insert(m_origin.begin() + static_cast<std::ptrdiff_t>(at), record);
}

void PositionMap::swap(int a, int b)
{
    const auto n = m_origin.size();
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n)
        return;
    std::swap(m_origin[static_cast<std::size_t>(a)], m_origin[static_cast<std::size_t>(b)]);
}

void PositionMap::replace(int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= m_origin.size())
        return;
    // The slot stays, so later records keep their positions, but no old record claims it any more.
    m_origin[static_cast<std::size_t>(position)] = kRemoved;
}

std::vector<int> PositionMap::oldToNew() const
{
    // Old positions that no slot claims keep kRemoved: three records with the first removed leave
    // {1, 2}, which gives {-1, 0, 1}.
    std::vector<int> result(static_cast<std::size_t>(m_oldCount), kRemoved);
    for (std::size_t position = 0; position < m_origin.size(); ++position)
        if (m_origin[position] != kRemoved)
            result[static_cast<std::size_t>(m_origin[position])] = static_cast<int>(position);
    return result;
}

} // namespace quorvex
