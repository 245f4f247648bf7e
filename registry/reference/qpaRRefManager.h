#pragma once

#include "host/frames/ZfFrameDBRWGrid.h"

class QLabel;
class TQpaSuppliedNote;
class TZfDBEdit;
class TZfDBLookupEdit;

// The frame of the professions and study-titles editors: the list of entries with their category, and the
// detail of one entry (category, short and long description, both upper case). Supplied entries are read-only.
class TfrQpaRefManager : public TfrZfDBRWGrid {
  Q_OBJECT

 public:
  // heading: "Professione" or "Titolo di studio"; tag: "Prf" or "Tst", which names the edits.
  TfrQpaRefManager(QWidget *owner, const QString &heading, const QString &tag);

  QLabel *laCateg;
  TZfDBLookupEdit *xelCateg;
  QLabel *laHeading;
  QLabel *laShort;
  TZfDBEdit *xedShort;
  QLabel *laLong;
  TZfDBEdit *xedLong;
  TQpaSuppliedNote *SuppliedNote;

 protected:
  bool RowWritable() const override;
};
