#pragma once

#include "host/forms/ZfChildDB.h"

#include <functional>

/// Base of the registry child windows: the data frames of the form and the opening of their data sets.
class ZFHOST_EXPORT TfmZfChildDBAna : public TfmZfChildDB {
  Q_OBJECT

 public:
  explicit TfmZfChildDBAna(QWidget *owner = nullptr);

  /// Runs the step for every data frame of the frame list, in list order.
  void ScanForDBFrames(const std::function<void(TZfFrame *frame)> &step);
  /// Opens the closed data sets of one frame (nothing for a frame without data).
  void OpenFrameDatasets(TZfFrame *frame);

 protected:
  /// The opening step of FormShow: by default the data sets of every data frame.
  virtual void OpenFormDatasets();
  void FormShow() override;
};
