#pragma once
// Finding an account by typing a few letters of it (the input form's account boxes): the
// open accounts of the given types whose names begin with the text, then those whose names
// contain it, then those whose group paths contain it, each in name order, ignoring case.

#include <QString>
#include <utility>
#include <vector>

#include "core/db/core.h"

namespace mintor {

// (id, name) of each match, best first; every open account of the types for an empty text.
std::vector<std::pair<int, QString>> accounts_matching(Core& core, const std::vector<int>& types, const QString& text);

}  // namespace mintor
