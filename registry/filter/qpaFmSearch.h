#pragma once

#include "host/forms/ZfSearch.h"

// The host's search dialog that opens positioned on the first row whose chosen column begins with a given text
// (without regard to case). Registered by name as "TfmQpaSearch"; the frames' lookups reach the starting position
// through the meta-object.
class TfmQpaSearch : public TfmZfSearch {
  Q_OBJECT
  Q_PROPERTY(QString StartingPosText MEMBER StartingPosText)

 public:
  explicit TfmQpaSearch(QWidget *owner = nullptr);

  // Positions on the column (a field index of the result list) when the dialog is shown.
  Q_INVOKABLE void StartingPosPerform(int column);
  // Moves to the first row whose column begins with the starting text; nothing moves when none does.
  void StartingPosLocate();

  int StartingPosColumn() const { return startingPosColumn; }
  bool StartingPosOn() const { return startingPosOn; }
  // The text to find; set by the caller before the dialog is shown.
  QString StartingPosText;

 protected:
  void FormShow() override;

 private:
  int startingPosColumn = 0;
  bool startingPosOn = false;
};
