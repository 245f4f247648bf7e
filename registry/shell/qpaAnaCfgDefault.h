#pragma once

#include "registry/data/qpaMAttTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class TdmModAnaAtt;

// One detail page of a category: the frame classes that may show it, the first registered one being used, and
// its tab caption.
struct TAnaCfgPage {
  QStringList classes;
  QString caption;
};

struct TAnaCfgCategory {
  QList<TAnaCfgPage> pages;
  TCfgDenyActions deny;
  TAnaFilterSpecifics specifics;
  int helpContext = 0;
};

// The registry's category configuration: which categories a window offers and hides, and for each its detail
// pages, deny set, filter-wizard specifics and help context. The program ships a default; an administrator may
// replace it with a file of the same form (docs/help/Anagrafe-configurazione.html) named by the module setting
// "FileConfigurazione".
class TAnaCfgDefault {
 public:
  // The configuration shipped with the program, as text.
  static QByteArray DefaultText();
  static TAnaCfgDefault Default();
  // Reads a configuration; a malformed one raises EZfError naming what is wrong.
  static TAnaCfgDefault Parse(const QByteArray &text);
  // The file's configuration; EZfError when it cannot be read or is malformed.
  static TAnaCfgDefault FromFile(const QString &path);

  // Gives the command module the categories, specifics, help contexts and the per-category handler.
  void Apply(TdmModAnaAtt *module) const;
  // The pages of a category whose frame class is registered now, in page order.
  void Pages(TAnaFilterCAG category, QStringList &frames, QStringList &names) const;

  TAnaFilterCAGs allowed;
  TAnaFilterCAGs hidden;
  std::array<TAnaCfgCategory, afi_CAG_Altro + 1> categories;
};
