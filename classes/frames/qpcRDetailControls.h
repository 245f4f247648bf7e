#pragma once

#include <QString>

class QFormLayout;
class QWidget;
class TZfDataSource;
class TZfDBEdit;
class TZfDBLookupEdit;

// The controls the detail pages of the classes tables are made of, bound to the frame's data source.

/// A text edit of the field, on its own labelled row of the layout.
TZfDBEdit *qpcDetailEdit(QFormLayout *layout, TZfDataSource *source, const char *name, const char *field,
                         const QString &label);
/// A lookup of the field over sql (##WHERE## where the search's condition goes), keyed by key and showing shown;
/// its search form hides the key and searches the description. Nothing is chosen by typing; left empty, the field is null.
TZfDBLookupEdit *qpcDetailLookup(QWidget *parent, TZfDataSource *source, const char *name, const char *field,
                                 const char *sql, const char *key, const char *shown);
