#pragma once

// std
#include <algorithm>
#include <string>
#include <vector>

namespace quorvex {

class CArchive;

/// Something that shows a document and is told when the document changes.
class IDocumentView {
public:
    virtual ~IDocumentView() = default;
    /// The document notifies its views; sender, hint and hint object may be null.
    virtual void OnUpdate(IDocumentView* sender, long hint, void* hintObject) = 0;
};

/// The toolkit-free part of a document: path, title, modified flag and the
/// list of views that show it.
class CDocument {
public:
    virtual ~CDocument() = default;

    [[nodiscard]] const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(std::string path) { m_strPathName = std::move(path); }
    [[nodiscard]] const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(std::string title) { m_strTitle = std::move(title); }

    [[nodiscard]] bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    void AddView(IDocumentView* view) { m_views.push_back(view); }
    void RemoveView(IDocumentView* view) { std::erase(m_views, view); }
    [[nodiscard]] const std::vector<IDocumentView*>& GetViews() const { return m_views; }

    /// Tells every view except the sender.
    void UpdateAllViews(IDocumentView* sender, long hint = 0, void* hintObject = nullptr)
    {
        // Copy: a view may detach itself while it is being told.
        const auto views = m_views;
        for (IDocumentView* view : views)
            if (view != sender)
                view->OnUpdate(sender, hint, hintObject);
    }

    virtual void Serialize(CArchive& ar) = 0;

private:
    std::string m_strPathName;
    std::string m_strTitle;
    bool m_bModified = false;
    std::vector<IDocumentView*> m_views;
};

} // namespace quorvex
