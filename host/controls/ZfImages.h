#pragma once

#include "host/ZfHostGlobal.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

/// Size of the images of an image list: small for menus and frame tool bars, large for the main tool bars.
enum TZfImageType { zitSmall, zitLarge };

/// A form's list of images, addressed by index (a button's ImageIndex).
class ZFHOST_EXPORT TZfImageList : public QObject {
  Q_OBJECT

 public:
  explicit TZfImageList(QObject *owner = nullptr);
  int Add(const QIcon &icon);
  int Count() const { return int(icons.size()); }
  /// The image at the index; a null icon outside the list.
  QIcon Icon(int index) const { return icons.value(index); }
  void Clear() { icons.clear(); }
  TZfImageType ImageType() const { return type; }
  void SetImageType(TZfImageType value) { type = value; }
  QSize ImageSize() const;

 private:
  QList<QIcon> icons;
  TZfImageType type = zitSmall;
};

/// The images of the record actions of the host's frames, in the order of their actions: "FIRST", "PRIOR",
/// "NEXT", "LAST", "INSERT", "DELETE", "EDIT", "POST", "CANCEL", "REFRESH", "TRASH".
ZFHOST_EXPORT QStringList ZfRecordActionImages();
/// The images the commands' ImageIndex refers to when a module has none of its own: 0 "FINESTRA", 1 "TABELLA",
/// 2 "STAMPA".
ZFHOST_EXPORT QStringList ZfCommandImages();
/// Every name of the host's standard images.
ZFHOST_EXPORT QStringList ZfDefaultImageNames();
/// A standard image by name (without regard to case); raises an internal error for an unknown name.
ZFHOST_EXPORT QIcon ZfDefaultImage(const QString &name);
/// Appends the named standard images to the list, in the order given, and sets the list's image type.
ZFHOST_EXPORT void LoadDefaultImages(TZfImageList *imageList, const QStringList &names, TZfImageType type = zitSmall);
