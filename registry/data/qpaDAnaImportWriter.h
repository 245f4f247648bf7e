#pragma once

#include "registry/data/qpaDAnaImport.h"
#include "registry/data/qpaMAttTypes.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class TZfQueryCollection;
class TZfSQLConnection;
class TdmModAnaDB;

// What an import writes for one person, through the registry's save rules as its windows write it: the person list
// of a registry window (pupils, or parents and guardians) for a new person with its registry code, the category, the
// address (or the family's address shared), the telephone, the e-mail and the citizenship lists, the relation list
// for a person picked from the registry, and the pupil's place in a class as the school's placements write it. Works
// inside the caller's transaction.
class TqpaImportWriter {
 public:
  explicit TqpaImportWriter(TZfSQLConnection *connection);
  ~TqpaImportWriter();

  // The person of the registry a person of the file is (created when not matched); what was done goes into done.
  int Person(const TqpaImportPerson &p, TAnaFilterCAG category, QStringList &done, bool &created);
  // The person's details of the file that the registry does not hold yet; fresh: a person just created, who holds
  // none. addressHolder: the family member whose address this person shares (0: the first, who writes it).
  void Details(int key, bool fresh, const TqpaImportPerson &p, TAnaFilterCAG category, int &addressHolder,
               QStringList &done);
  // The current relation of the pupil to the parent, unless there is one (fresh: the pupil was just created);
  // false when there was one already.
  bool Relation(int pupil, int parent, int kinship, bool fresh);
  // The pupil's place in the class composition of the current year, unless the pupil has one this year.
  QString Placement(int pupil, int clsPst, const QString &className);

 private:
  struct Stored {
    QString surname, name;
    QDate birth;
  };
  TdmModAnaDB &module(TAnaFilterCAG category);
  void at(TdmModAnaDB &dm, int key);
  void append(TdmModAnaDB &dm, int key, TZfQueryCollection *rows, const QString &param, const QString &field,
              const QVariant &value);
  int count(const QString &sql, const QVariant &a, const QVariant &b = {});
  bool hasPhone(int key, const QString &phone);
  Stored storedPerson(int key);

  TZfSQLConnection *connection;
  std::map<int, std::unique_ptr<TdmModAnaDB>> modules;  // by category
};
