#pragma once

#include <QString>

class TZfDataField;
class TZfQueryCollection;

// The grid's registry-code search: when a row's field ends with the typed text (with contains, as a second try, a
// row whose field contains it), the text becomes that row's whole field, so 123 finds 0000000123. The text is
// matched literally: an apostrophe, % or _ in it is no part of the filter's syntax. The dataset's filter and
// filtered flag are restored afterwards.
void UnPaddingSearch(TZfQueryCollection *dataSet, const TZfDataField &field, QString &searchText, bool contains);

// Typing in a list the engine reads in the order of the names' key (a column the program always writes in upper
// case): the engine is asked for the first row, in the list's order, whose key begins with the text, so that a text
// no row begins with is known at once instead of after the list has read on to its end; when one does, the list
// reads on to it and stands on the first such row, the one a search of the rows read finds. A list read in another
// order, sorted or filtered on the client, searches the rows it reads. True when the list moved to a row.
bool SeekNameKey(TZfQueryCollection *dataSet, const QString &field, const QString &key);
