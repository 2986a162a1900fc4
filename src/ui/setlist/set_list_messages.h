#pragma once
// What went wrong with a set list, in the user's words.
#include <QString>
#include <functional>
#include <string>

#include "core/setlist/set_list.h"
#include "core/setlist/set_list_store.h"

namespace zelvo::ui {

// Why a name (of a list, or in a line of a list file) cannot be taken.
QString NameProblemText(setlist::LineProblemKind kind);

// The lines of a list file that could not be read, one a line: "строка 3: ...", and how many
// more there are.
QString LineProblemsText(const std::vector<setlist::LineProblem>& problems, std::size_t count);

// A failure of the store, with the system's reason where there is one.
QString StoreFailureText(const setlist::StoreFailure& failure, const std::function<std::string(int)>& reasonText);

}  // namespace zelvo::ui
