#include "host/forms/ZfChildDB.h"

#include "host/frames/ZfFrame.h"

TfmZfChildDB::TfmZfChildDB(QWidget *owner) : TfmZfChildGen(owner) {}

void TfmZfChildDB::FormCloseQuery(bool &canClose) {
  TfmZfChildGen::FormCloseQuery(canClose);
  RefreshFrameList();
  for (int i = 0; canClose && i < GetFrameCount(); ++i)
    if (TZfFrame *frame = GetFrames(i); frame && !frame->CanCloseFrame()) canClose = false;
}
