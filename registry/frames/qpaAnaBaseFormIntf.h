#pragma once

#include "registry/data/qpaMAttTypes.h"

#include <QtPlugin>

class QObject;
class QString;
class TdmModAnaDB;
class TfmZfChildDBAna;

// What the registry's frames need of the registry window they live in (TfmAnaBase implements it): its data module,
// the categories its filters may take, the direct filter to apply next and the word that its person list has
// settled. The frames know the window only through it, so the window may include the frames and not the reverse.
class IAnaBaseForm {
 public:
  virtual ~IAnaBaseForm() = default;

  // The window itself, as the host's child form of frames.
  virtual TfmZfChildDBAna *ChildForm() = 0;
  // The window's registry data module (never nullptr while the window exists).
  virtual TdmModAnaDB *AnaDB() const = 0;
  // Makes the filter pending; it is applied at the next idle moment.
  virtual void SetDirectAnaFilter(const TAnaFilter &filter) = 0;
  virtual TAnaFilterCAGs AnaFilterCAGAmmesse() const = 0;
  // The subject frame's list is open and shown: the window shows its first detail page.
  virtual void FormStabilizzata(QObject *sender) = 0;
};

#define IAnaBaseForm_iid "it.segreteria.registry.IAnaBaseForm"
Q_DECLARE_INTERFACE(IAnaBaseForm, IAnaBaseForm_iid)

// The registry window that owns a frame of class className; raises the _qpa_00901 error (EZfInternalError) when
// owner is not a registry window.
IAnaBaseForm *TestOwnerCorrectType(QObject *owner, const QString &className);
