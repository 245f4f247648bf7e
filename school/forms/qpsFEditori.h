#pragma once

// The windows of the school's editors: institutes and main institutes, sites with their assignments, school
// years, financial years.

#include "host/forms/ZfChildDB.h"

class QTabWidget;
class TfrqpsAnniFinanziari;
class TfrqpsAnniScolastici;
class TfrqpsIstituti;
class TfrqpsIstitutiPrincipali;
class TfrqpsSedi;
class TfrqpsSediIstituti;

class TfmqpsIstituti : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpsIstituti(QWidget *owner = nullptr);

  QTabWidget *pcIstituti;
  TfrqpsIstituti *frIstituti;
  TfrqpsIstitutiPrincipali *frIstitutiPrincipali;
};

class TfmqpsSedi : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpsSedi(QWidget *owner = nullptr);

  TfrqpsSedi *frSedi;
  TfrqpsSediIstituti *frSediIstituti;
};

class TfmqpsAnniScolastici : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpsAnniScolastici(QWidget *owner = nullptr);

  TfrqpsAnniScolastici *frAnniScolastici;
};

class TfmqpsAnniFinanziari : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpsAnniFinanziari(QWidget *owner = nullptr);

  TfrqpsAnniFinanziari *frAnniFinanziari;
};
