#pragma once

#include <QObject>

class QLabel;
class TZfQueryCollection;
class TZfQueryProp;
class TfrZfDBRW;

// Rows supplied with the program (iLocked 1) are the reference every tax code and address leans on: users may
// read them but neither change nor delete them.

// True when the current row of the collection is a supplied row.
bool QpaRowSupplied(TZfQueryCollection *dataSet);
// The message shown when a change of a supplied row is refused.
QString QpaSuppliedRowMessage();
// Called from a before-exec hook at the first statement of a save: an update or delete of a supplied row is
// refused with the message and a silent abort (nothing of the save is written).
void QpaRefuseSuppliedRow(TZfQueryProp &prop, bool first);

// The note on a frame's context bar that says the current row came with the program.
class TQpaSuppliedNote : public QObject {
  Q_OBJECT

 public:
  explicit TQpaSuppliedNote(TfrZfDBRW *frame);
  void Update();

  QLabel *laSupplied;

 private:
  TfrZfDBRW *frame;
};
