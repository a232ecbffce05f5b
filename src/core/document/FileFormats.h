#pragma once

namespace quorvex {

class CArchive;
class CMDIDoc;

/// Reads a whole file into an empty document, choosing the format by
/// content and the archive's file name with the one rule of every reader
/// (isSyxContent): a .syx stream (readSyx, which sets m_format) or a PCG
/// file (readPcg). A stream of no bytes is no document; a plain .syx file of
/// no bytes is opened empty by DocumentFile before it comes here.
/// Throws FileError(BadFormat) for a file that cannot be represented
/// faithfully, and whatever the stream throws.
void readDocument(CMDIDoc& doc, CArchive& ar);

/// Writes the document in its format, m_format: writePcg, or writeSyx,
/// which refuses (FileError(SaveFailed)) a document without one message to
/// write, so that no save leaves an empty file in the place of one.
void writeDocument(CMDIDoc& doc, CArchive& ar);

} // namespace quorvex
