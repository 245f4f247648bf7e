#pragma once

#include "host/forms/ZfChildDB.h"

class TfrZfSimpleTabEdit;

/// The window of one small table: a simple-table frame that the command opening it configures.
class TfmqpcSimpleTabEdit : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmqpcSimpleTabEdit(QWidget *owner = nullptr);

  TfrZfSimpleTabEdit *frqpcSimpleTab;
};
