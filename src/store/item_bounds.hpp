#pragma once
// The bounds of text/entry_text.hpp applied to catalogue and library records: where items enter from a
// source, and where a file an older version wrote (which may hold megabytes in a name) is read back.
#include "store/model.hpp"

// Cuts the item's name, group, rating and year to kLongestEntryText and its plot to
// kLongestEntryDescription, and drops a picture address longer than kLongestEntryAddress. The key and
// the stream address are the item's identity and stay as they are; the search key is left to the caller.
void bound_item_texts(Item& item);

// Whether the item's key and stream address are short enough to be kept: a source's entry whose are
// not is left out (a cut address would play nothing, or something else).
bool item_identity_fits(const Item& item);

// Every item of the section and its group names, as `bound_item_texts` and `entry_text` leave them.
void bound_section_texts(Section& section);

// The texts of a library an older version wrote, which may hold megabytes that every later save would
// write again: playlist names, account texts, the preferred languages and each saved entry's second line
// are cut to kLongestEntryText, saved items are bounded as `bound_item_texts` leaves them, a playlist
// file or program path longer than the system opens is cleared, and a pairing device with an over-long
// code or PIN is dropped (the start's registration gives another). Server addresses, links, user names,
// passwords, item keys and stream addresses and the pairing secret stay whole: a cut one would name
// something else, and none has a bound the program could prove.
void bound_library_texts(Store& store);
