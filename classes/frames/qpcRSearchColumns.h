#pragma once

#include <QString>

class IZfSearchDialog;

// The columns of the search forms the classes lookups open.

/// Column 0 (the key) is neither shown nor searched.
void qpcHideKeyColumn(IZfSearchDialog *form);
/// A column hidden and not searchable.
void qpcHideColumn(IZfSearchDialog *form, int index);
/// A column shown under its caption and searchable; width -1 keeps the default.
void qpcSearchColumn(IZfSearchDialog *form, int index, const QString &caption, int width = -1);
/// The width of a column that takes the result grid but 50 pixels.
int qpcWideColumn(IZfSearchDialog *form);
