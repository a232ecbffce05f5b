#pragma once

// core
#include "BankIndex.h"
#include "RecordContainer.h"
#include "Records.h"

// std
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

namespace quorvex {

/// The containers of the banks of one kind: one per bank, in table order.
template <BankKind K>
using KindBanks = std::array<RecordContainer<RecordBlock<kBanks[static_cast<std::size_t>(firstBankOf(K))].recordSize>>,
                             static_cast<std::size_t>(bankCountOf(K))>;

namespace detail {

template <std::size_t... K>
auto kindsOf(std::index_sequence<K...>) -> std::tuple<KindBanks<static_cast<BankKind>(K)>...>;
/// Every kind's banks, in the order of BankKind.
using AllKindBanks = decltype(kindsOf(std::make_index_sequence<static_cast<std::size_t>(kBankKindCount)>{}));

template <std::size_t Bank>
RecordStore& storeOf(AllKindBanks& kinds)
{
    constexpr BankInfo info = kBanks[Bank];
    return std::get<static_cast<std::size_t>(info.kind)>(kinds)[static_cast<std::size_t>(info.number)];
}
template <std::size_t... Bank>
constexpr auto storesOf(std::index_sequence<Bank...>)
{
    return std::array<RecordStore& (*)(AllKindBanks&), sizeof...(Bank)>{&storeOf<Bank>...};
}
/// Each bank's container, by its BankIndex.
inline constexpr auto kStores = storesOf(std::make_index_sequence<kBanks.size()>{});

} // namespace detail

/// The records of a document, made from the bank table: for every kind an
/// array of containers, one per bank of the kind. store() reaches any bank by
/// its BankIndex; banksOf() gives one kind's banks with their record type.
/// The named members are those kinds' banks as the code that works on one
/// kind calls them; a kind added to the table needs none.
class DocumentBanks {
public:
    DocumentBanks() = default;
    // Copying and moving carry the records; the named members keep naming
    // this object's own containers.
    DocumentBanks(const DocumentBanks& other) : m_kinds(other.m_kinds) {}
    DocumentBanks(DocumentBanks&& other) noexcept : m_kinds(std::move(other.m_kinds)) {}
    DocumentBanks& operator=(const DocumentBanks& other)
    {
        m_kinds = other.m_kinds;
        return *this;
    }
    DocumentBanks& operator=(DocumentBanks&& other) noexcept
    {
        m_kinds = std::move(other.m_kinds);
        return *this;
    }
    ~DocumentBanks() = default;

    template <BankKind K>
    [[nodiscard]] KindBanks<K>& banksOf()
    {
        return std::get<static_cast<std::size_t>(K)>(m_kinds);
    }
    template <BankKind K>
    [[nodiscard]] const KindBanks<K>& banksOf() const
    {
        return std::get<static_cast<std::size_t>(K)>(m_kinds);
    }

    /// The container of a bank; the bank must be one (isBank).
    [[nodiscard]] RecordStore& store(BankIndex bank) { return detail::kStores[static_cast<std::size_t>(bank)](m_kinds); }
    [[nodiscard]] const RecordStore& store(BankIndex bank) const
    {
        return detail::kStores[static_cast<std::size_t>(bank)](const_cast<detail::AllKindBanks&>(m_kinds));
    }

private:
    detail::AllKindBanks m_kinds;

public:
    KindBanks<BankKind::Program>& m_programBanks = banksOf<BankKind::Program>();         ///< program banks A-D
    KindBanks<BankKind::Combination>& m_combinationBanks = banksOf<BankKind::Combination>(); ///< combination banks A-D
    RecordContainer<SoloRecord>& m_soloBank = banksOf<BankKind::Solo>()[0];
    RecordContainer<DrumKitRecord>& m_drumKits = banksOf<BankKind::Drums>()[0];
    RecordContainer<GlobalRecord>& m_globals = banksOf<BankKind::Globals>()[0];
};

} // namespace quorvex
