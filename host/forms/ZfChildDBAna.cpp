#include "host/forms/ZfChildDBAna.h"

#include "host/frames/ZfFrame.h"

TfmZfChildDBAna::TfmZfChildDBAna(QWidget *owner) : TfmZfChildDB(owner) {}

void TfmZfChildDBAna::ScanForDBFrames(const std::function<void(TZfFrame *)> &step) {
  QList<QPointer<TZfFrame>> dataFrames;
  for (int i = 0; i < GetFrameCount(); ++i)
    if (TZfFrame *frame = GetFrames(i); frame && frame->IsDBFrame()) dataFrames << frame;
  // A step may rebuild the frames; walk the ones found before it ran that still exist.
  for (const QPointer<TZfFrame> &frame : dataFrames)
    if (frame) step(frame);
}

void TfmZfChildDBAna::OpenFrameDatasets(TZfFrame *frame) {
  if (frame && frame->IsDBFrame()) frame->OpenFrameDatasets();
}

void TfmZfChildDBAna::OpenFormDatasets() {
  ScanForDBFrames([this](TZfFrame *frame) { OpenFrameDatasets(frame); });
}

void TfmZfChildDBAna::FormShow() {
  TfmZfChildDB::FormShow();
  OpenFormDatasets();
}
