#pragma once

#include <QString>

class TZfDataField;
class TZfQueryCollection;

// The grid's registry-code search: when a row's field ends with the typed text (with contains, as a second try, a
// row whose field contains it), the text becomes that row's whole field, so 123 finds 0000000123. The text is
// matched literally: an apostrophe, % or _ in it is no part of the filter's syntax. The dataset's filter and
// filtered flag are restored afterwards.
void UnPaddingSearch(TZfQueryCollection *dataSet, const TZfDataField &field, QString &searchText, bool contains);
