#include "CMDIDoc.h"

// core
#include "ByteStream.h"
#include "FileFormats.h"
#include "RecordFields.h"

namespace quorvex {

bool CMDIDoc::OnNewDocument()
{
    SetPathName({});
    SetModifiedFlag(false);
    m_history.reset(*this);
    return true;
}

void CMDIDoc::beginStep(std::string_view name, IDocumentView* sender, HistorySelection before)
{
    if (m_step.depth++ > 0)
        return;
    m_history.begin(*this);
    m_step.name = name;
    m_step.sender = sender;
    m_step.before = std::move(before);
}

BankSet CMDIDoc::endStep(HistorySelection after)
{
    if (m_step.depth == 0 || --m_step.depth > 0)
        return {};
    // Undo and Redo change the document too, but the history has already
    // taken their result as its own: they find nothing new to record.
    const BankSet banks = m_history.commit(*this, std::move(m_step.name), std::move(m_step.before), std::move(after));
    IDocumentView* const sender = m_step.sender;
    m_step = {};
    tellViews(sender, banks);
    return banks;
}

const HistoryStep* CMDIDoc::undo(IDocumentView* sender)
{
    const HistoryStep* step = m_history.undo(*this);
    if (step)
        tellViews(sender, step->changedBanks());
    return step;
}

const HistoryStep* CMDIDoc::redo(IDocumentView* sender)
{
    const HistoryStep* step = m_history.redo(*this);
    if (step)
        tellViews(sender, step->changedBanks());
    return step;
}

void CMDIDoc::restart()
{
    // What changed since the history's start is what the views are told;
    // the step that finds it is not kept.
    const BankSet banks = m_history.commit(*this, {}, {}, {});
    m_history.restartUnsaved(*this);
    tellViews(nullptr, banks);
}

void CMDIDoc::tellViews(IDocumentView* sender, const BankSet& banks)
{
    if (banks.none())
        return;
    RecordsChanged changes{banks};
    UpdateAllViews(sender, kHintRecordsChanged, &changes);
}

void CMDIDoc::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        readDocument(*this, ar);
    else
        writeDocument(*this, ar);
}

} // namespace quorvex

namespace quorvex {

int CMDIDoc::trailingProgramCount() const
{
    const auto& e = m_header.entry5Bytes;
    if (m_trailingBytes.empty() || PcgSectionEntry::isAbsentKind(readBigEndian16(e.data())))
        return 0;
    const std::uint32_t size = readBigEndian32(e.data() + 4);
    if (size < 2 || size > m_trailingBytes.size())
        return 0;
    return static_cast<int>((size - 2) / SoloRecord::kSize);
}

} // namespace quorvex
