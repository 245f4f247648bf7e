#pragma once

#include "host/forms/ZfChildGen.h"

/// Base of the child windows that edit the database: the window closes only when every frame agrees (a frame
/// with unsaved changes asks the user first).
class ZFHOST_EXPORT TfmZfChildDB : public TfmZfChildGen {
  Q_OBJECT

 public:
  explicit TfmZfChildDB(QWidget *owner = nullptr);

 protected:
  void FormCloseQuery(bool &canClose) override;
};
