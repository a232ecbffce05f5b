#pragma once

// The view's category commands: Edit Categories (also the list's double click) and Find By Category.

namespace quorvex {

class CMyFormView;

/// Gives the view these commands, each with its enable rule, and makes a
/// double click in the list run Edit Categories.
void registerCategoryCommands(CMyFormView& view);

void OnEditCategories(CMyFormView& view);
void OnFindByCategory(CMyFormView& view);

} // namespace quorvex
