// Placeholder handlers for the category, link and combination editor commands;
// replaced as those commands are built.
#include "core/view/CMyFormView.h"

namespace quorvex {

void CMyFormView::registerCategoryCommands() {}
void CMyFormView::OnEditCategories() {}
void CMyFormView::OnFindByCategory() {}
void CMyFormView::OnViewLinks() {}
void CMyFormView::OnEditItem() {}

} // namespace quorvex
