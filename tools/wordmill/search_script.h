#pragma once

#include <string_view>

namespace vorkal::wordmill {

/// The script of the search box on "index.htm": it folds what is typed as the index folds
/// words, loads only the word list of the typed beginning ("search/w_<name>.js") and the
/// postings of the words asked for, and lists the pages holding all of them, ranked. Every
/// file comes through <script src>, which pages opened from file:// may load.
std::string_view searchScript();

}  // namespace vorkal::wordmill
