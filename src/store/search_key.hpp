#pragma once
// Search keys: the full Unicode lower case (text/case_mapping) that searches compare with.
#include <memory>
#include <string>
#include <string_view>

#include "store/model.hpp"


// Makes the search keys of many names with one case map (opening one costs more than most names).
class SearchKeyMaker {
 public:
  SearchKeyMaker();
  ~SearchKeyMaker();
  SearchKeyMaker(const SearchKeyMaker&) = delete;
  SearchKeyMaker& operator=(const SearchKeyMaker&) = delete;

  // The full lower case of `name`, in a buffer the next call reuses.
  std::string_view lower(std::string_view name);
  // The item's search key, packed by `arena`; the name itself when it is its own lower case.
  SharedText key_of(const SharedText& name, TextArena& arena);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Sets the search key of every item inside the store's favourites and recently watched entries.
void fill_saved_search_keys(Store& store);
